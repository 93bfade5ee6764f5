#include "style/engine.hpp"

#include "style/attribute.hpp"
#include "style/layer.hpp"

namespace Plexil {

struct Engine::Impl {
    std::unique_ptr<PLayer> root = std::make_unique<PLayer>();
};

Engine::Engine() : impl_(std::make_unique<Impl>()) {}

// The root goes first, with the whole tree below it, then the private part.
Engine::~Engine() {
    const WholeTreeTeardown teardown;
    impl_->root.reset();
}

void Engine::load_directory(const std::string& directory, const std::string& layer_name) {
    load_style_dir(*impl_->root, path_from_utf8(directory), layer_name);
}

PLayer* Engine::find_layer(const std::string& path) const {
    return impl_->root->find_layer(path);
}

PLayer* Engine::root() const {
    return impl_->root.get();
}

}  // namespace Plexil
