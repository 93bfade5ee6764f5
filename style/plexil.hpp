#pragma once

// The public face of the Plexil style library.
#include "style/attr_value.hpp"
#include "style/attribute.hpp"
#include "style/engine.hpp"
#include "style/layer.hpp"
#include "style/log.hpp"
#include "style/notifier.hpp"
#include "style/object.hpp"
