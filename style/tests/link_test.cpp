/*
 * Tests how attributes resolve link paths against a tree of layers built with the tree_support
 * helpers, and how a link keeps its target's dependents list and revision counter.
 * find_link_target is checked as a pure lookup. resolve_links and resolve_link also attach the
 * target they find and report unresolved or cyclic links through log_message. LogCapture
 * intercepts those reports while it is alive. The last test checks that log_message otherwise
 * writes to standard output with a prefix.
 */
#include <gtest/gtest.h>

#include "style/tests/tree_support.hpp"

namespace Plexil {
namespace {

using testing::add_layer;
using testing::add_link;
using testing::add_value;
using testing::LogCapture;

// A bare name is looked for in the linking attribute's layer first, then in each enclosing layer
// out to the root, and the nearest match wins. With all three values present, Button's value
// shadows App's and the root's.
TEST(LinkTest, BareNameIsLookedForOutwards) {
    struct Case {
        bool in_button, in_app, in_root;
        std::string expected;  // the path of the target, empty for none
    };
    // Each row places Primary in a different set of layers. In row two Button has none, so
    // App/Primary is found before the root's value is reached.
    const std::vector<Case> cases = {
        {true, true, true, "App/Button/Primary"},
        {false, true, true, "App/Primary"},
        {false, false, true, "Primary"},
        {false, false, false, ""},
    };
    // A fresh tree for each row keeps values added for one row out of the next.
    for (const Case& c : cases) {
        PLayer root;
        PLayer* app = add_layer(root, "App");
        PLayer* button = add_layer(*app, "Button");
        PAttribute* fill = add_link(*button, "Fill", "Primary");
        // Hover's parent is the attribute Fill, not a layer. Expecting the same target for both
        // shows the search starts at the enclosing layer.
        PAttribute* hover = add_link(*fill, "Hover", "Primary");
        if (c.in_button) {
            add_value(*button, "Primary", 1.0);
        }
        if (c.in_app) {
            add_value(*app, "Primary", 2.0);
        }
        if (c.in_root) {
            add_value(root, "Primary", 3.0);
        }
        for (PAttribute* from : {fill, hover}) {
            PAttribute* target = from->find_link_target("Primary");
            // A null result is compared as the empty path, so the last row expects nothing found.
            EXPECT_EQ(target != nullptr ? target->path() : "", c.expected) << from->path();
        }
    }
}

// For a path with a layer part, the first piece is looked up under the linking attribute's
// namespace layer (App for Card). Only when no such layer exists there is it looked up under the
// root.
TEST(LinkTest, LayerPartIsLookedForInTheNamespaceThenTheRoot) {
    PLayer root;
    PLayer* app = add_layer(root, "App");
    PLayer* card = add_layer(*app, "Card");
    PAttribute* fill = add_link(*card, "Fill", "Theme/Primary");
    PLayer* root_theme = add_layer(root, "Theme");
    PAttribute* root_primary = add_value(*root_theme, "Primary", 1.0);
    add_value(*root_theme, "Accent", 1.0);
    add_value(*add_layer(root, "Other"), "Accent", 1.0);

    // App has no Theme yet, so the root's Theme supplies both names.
    EXPECT_EQ(fill->find_link_target("Theme/Primary"), root_primary);
    EXPECT_NE(fill->find_link_target("Theme/Accent"), nullptr);
    PLayer* app_theme = add_layer(*app, "Theme");
    PAttribute* app_primary = add_value(*app_theme, "Primary", 2.0);
    // Adding App/Theme shadows the root's Theme for every later lookup.
    EXPECT_EQ(fill->find_link_target("Theme/Primary"), app_primary);
    // Found App/Theme decides even without the attribute.
    EXPECT_EQ(fill->find_link_target("Theme/Accent"), nullptr);
    // App has no layer named Other, so the root fallback still applies.
    EXPECT_EQ(fill->find_link_target("Other/Accent")->path(), "Other/Accent");
    EXPECT_EQ(fill->find_link_target(""), nullptr);
    EXPECT_EQ(fill->find_link_target("Missing/Primary"), nullptr);
    // A detached attribute has no namespace or root layer, so no path finds anything.
    EXPECT_EQ(PAttribute("Loose").find_link_target("Theme/Primary"), nullptr);
}

// resolve_links on the root visits every link, state variants included. It stores each target,
// registers the linker as a dependent and logs one line per failure in this exact wording.
TEST(LinkTest, ResolveLinksAttachesAndReportsWithTheExactLines) {
    LogCapture log;
    PLayer root;
    PAttribute* primary = add_value(*add_layer(root, "Theme"), "Primary", std::string("#ff0000ff"));
    PLayer* card = add_layer(*add_layer(root, "App"), "Card");
    PAttribute* fill = add_link(*card, "Fill", "Theme/Accent");
    PAttribute* border = add_link(*card, "Border", "Theme/Primary");
    PAttribute* hover = add_link(*border, "Hover", "Theme/Primary");
    root.resolve_links();

    // Only the missing Theme/Accent is reported; the resolved links log nothing.
    EXPECT_EQ(LogCapture::lines(),
              (std::vector<std::string>{
                  "engine: unresolved link `Theme/Accent` on attribute `App/Card/Fill`."}));
    EXPECT_EQ(fill->link_target(), nullptr);
    EXPECT_FALSE(fill->link_cyclic());
    EXPECT_EQ(border->link_target(), primary);
    EXPECT_EQ(hover->link_target(), primary);
    // Dependents are kept in resolution order: Border, then its variant Hover.
    EXPECT_EQ(primary->dependents(), (std::vector<PAttribute*>{border, hover}));
    // A resolved link reads through to its target's value when asked with an empty argument.
    EXPECT_EQ(*border->get_string({}), "#ff0000ff");
}

// A links to B, and B links back to A. A is resolved first and keeps B as its target. Resolving B
// would close the ring, so only B is cut and marked cyclic. Self is a ring of one and is cut on
// its own.
TEST(LinkTest, RingOfTwoCutsOnlyTheLastResolved) {
    LogCapture log;
    PLayer root;
    PLayer* app = add_layer(root, "App");
    PAttribute* a = add_link(*app, "A", "B");
    PAttribute* b = add_link(*app, "B", "A");
    PAttribute* self = add_link(*app, "Self", "Self");
    root.resolve_links();

    // Each line names the link path and the attribute that was cut, in resolution order.
    EXPECT_EQ(LogCapture::lines(), (std::vector<std::string>{
                                       "engine: cyclic link `A` on attribute `App/B`.",
                                       "engine: cyclic link `Self` on attribute `App/Self`.",
                                   }));
    EXPECT_EQ(a->link_target(), b);
    EXPECT_FALSE(a->link_cyclic());
    EXPECT_EQ(b->link_target(), nullptr);
    EXPECT_TRUE(b->link_cyclic());
    EXPECT_TRUE(self->link_cyclic());
    // No attribute in either ring yields a value: A reads through B, and B has no target.
    for (PAttribute* attribute : {a, b, self}) {
        EXPECT_EQ(attribute->get_number({}), nullptr);
        EXPECT_EQ(attribute->get_string({"Selected"}), nullptr);
    }
}

// A failed resolve_link leaves the target set earlier in place but still logs one line.
TEST(LinkTest, UnresolvedLinkKeepsItsCurrentTarget) {
    LogCapture log;
    PLayer root;
    PAttribute* old = add_value(root, "Old", 1.0);
    PAttribute* fill = add_link(root, "Fill", "Missing");
    fill->set_link_target(old);
    fill->resolve_link();
    EXPECT_EQ(fill->link_target(), old);
    EXPECT_EQ(LogCapture::lines().size(), 1u);
}

// Each real change of target bumps the revision of every target it touches. Setting the same
// target again changes nothing.
TEST(LinkTest, SetLinkTargetKeepsDependentsAndRevisions) {
    PAttribute first("First");
    PAttribute second("Second");
    PAttribute fill("Fill");
    fill.set_link("First");
    fill.set_link_target(&first);
    EXPECT_EQ(first.dependents(), (std::vector<PAttribute*>{&fill}));
    EXPECT_EQ(first.dependents_revision(), 1u);
    fill.set_link_target(&first);
    EXPECT_EQ(first.dependents_revision(), 1u);
    fill.set_link_target(&second);
    EXPECT_TRUE(first.dependents().empty());
    // Detaching from First is First's second change after the attach.
    EXPECT_EQ(first.dependents_revision(), 2u);
    EXPECT_EQ(second.dependents(), (std::vector<PAttribute*>{&fill}));
    fill.set_link_target(nullptr);
    EXPECT_TRUE(second.dependents().empty());
    // Second counts one for the attach and one for the detach through nullptr.
    EXPECT_EQ(second.dependents_revision(), 2u);
}

// Removing a dependent leaves the others in order, and attaching again appends at the end.
TEST(LinkTest, DependentsKeepAttachmentOrderAcrossDetaching) {
    PAttribute target("Target");
    std::vector<std::unique_ptr<PAttribute>> linked;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
        linked.push_back(std::make_unique<PAttribute>(name));
        linked.back()->set_link("Target");
        linked.back()->set_link_target(&target);
    }
    auto names = [&target] {
        std::vector<std::string> result;
        for (const PAttribute* dependent : target.dependents()) {
            result.push_back(dependent->name());
        }
        return result;
    };
    linked[1]->set_link_target(nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C", "D", "E", "F"}));
    // unlink(false) on A, destroying C and giving D a plain value each remove them from Target's
    // dependents.
    linked[0]->unlink(false);
    linked[2].reset();
    linked[3]->set_value(1.0);
    // B was detached earlier, so it comes back at the end, after E and F.
    linked[1]->set_link_target(&target);
    EXPECT_EQ(names(), (std::vector<std::string>{"E", "F", "B"}));
    linked[4]->set_link_target(nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"F", "B"}));
    // Worked count: six attaches make 6; B detaches (7), A unlinks (8), C is destroyed (9), D
    // takes a value (10), B reattaches (11) and E detaches (12).
    EXPECT_EQ(target.dependents_revision(), 12u);
}

// Without a LogCapture, log_message prints the line with a plexil. prefix and a newline. While one
// is alive, lines go to it and nothing reaches standard output.
TEST(LogTest, HookReplacesStandardOutput) {
    ::testing::internal::CaptureStdout();
    log_message("engine: plain line");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "plexil.engine: plain line\n");

    ::testing::internal::CaptureStdout();
    {
        // The capture lives only in this block, so it ends before the captured output is read.
        LogCapture log;
        log_message("lexer: hooked line");
        EXPECT_EQ(LogCapture::lines(), (std::vector<std::string>{"lexer: hooked line"}));
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace Plexil
