/*
 * Owns the display's three layers and carries taps and frames through them. Handlers may change
 * the tree while it is being walked, so tap and runFrame first collect weak references, then check
 * before each dispatch that the object is alive and still on the stage. Removed objects wait in
 * m_graveyard until sweep, which must not run while a handler is still working on one of them.
 */
#include "runtime/scene/Stage.h"

namespace rt {

Stage::Stage(int width, int height) : Node(""), m_width(width), m_height(height) {
    // Later children are hit first, so the system layer takes taps before the overlay, and the
    // overlay before the screen.
    m_screen = &addChild(std::make_unique<Node>(""));
    m_overlay = &addChild(std::make_unique<Node>(""));
    m_system = &addChild(std::make_unique<Node>(""));
    setBaseSize(width, height);
}

Node& Stage::setScreen(std::unique_ptr<Node> root) {
    if (m_current) retire(*m_current);
    m_current = &m_screen->addChild(std::move(root));
    return *m_current;
}

void Stage::retire(Node& node) {
    Node* parent = node.parent();
    if (!parent) return;
    // Cleared so that screen() does not return an object that is about to die.
    if (&node == m_current) m_current = nullptr;
    auto owned = parent->removeChild(node);
    if (owned) m_graveyard.push_back(std::move(owned));
}

void Stage::sweep() { m_graveyard.clear(); }

// Goes through children from last to first and before the node itself, so the topmost, deepest one
// wins. A node that is hidden or takes no taps shuts out its whole subtree.
Node* Stage::hitTestNode(Node& node, Point p) {
    if (!node.shownOnFrame() || !node.mouseEnabled()) return nullptr;
    const auto& kids = node.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (Node* hit = hitTestNode(**it, p)) return hit;
    }
    if (!node.hasOwnContent()) return nullptr;
    Point local = node.globalToLocal(p);
    // The box starts at minus the pivot and leaves out its far edges: pivot (10, 5) and size 40 by
    // 20 cover x from -10 to below 30 and y from -5 to below 15.
    double x0 = -node.pivotX(), y0 = -node.pivotY();
    if (local.x >= x0 && local.y >= y0 && local.x < x0 + node.baseWidth() && local.y < y0 + node.baseHeight())
        return &node;
    return nullptr;
}

Node* Stage::hitTest(Point p) {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (Node* hit = hitTestNode(**it, p)) return hit;
    }
    return nullptr;
}

void Stage::tap(Point p) {
    m_pointer = p;
    Node* target = hitTest(p);
    if (!target) return;
    std::vector<NodeRef> chain;
    for (Node* n = target; n; n = n->parent()) chain.push_back(n->ref());
    TapEvent event(p);
    event.setTarget(target);
    for (const auto& ref : chain) {
        Node* n = ref.get();
        if (!n) break;
        // A handler that changed the screen took the rest of the chain off the display.
        if (n != this && !n->stage()) break;
        if (n->hasListener(EventType::Tap)) n->dispatch(event);
        if (event.propagationStopped()) break;
    }
}

namespace {
void stepTimelines(Node& n) {
    n.advanceTimeline();
    // Indexed, with the size read again on each pass, because a step that adds or removes children
    // would invalidate an iterator.
    for (size_t i = 0; i < n.children().size(); ++i) stepTimelines(*n.children()[i]);
}

void collectFrameListeners(Node& n, std::vector<NodeRef>& out) {
    if (n.hasListener(EventType::EnterFrame) || n.hasListener(EventType::FrameSeen)) out.push_back(n.ref());
    for (const auto& c : n.children()) collectFrameListeners(*c, out);
}
// FrameSeen is left out on purpose of the count: a node listening only for that does not keep the
// stage from being idle.
bool hasFrameWork(const Node& n) {
    if (n.isPlaying() || n.hasListener(EventType::EnterFrame)) return true;
    for (const auto& c : n.children())
        if (hasFrameWork(*c)) return true;
    return false;
}
}  // namespace

bool Stage::frameIdle() const { return m_graveyard.empty() && !hasFrameWork(*this); }

void Stage::runFrame() {
    stepTimelines(*m_screen);
    stepTimelines(*m_overlay);
    stepTimelines(*m_system);
    std::vector<NodeRef> listeners;
    collectFrameListeners(*this, listeners);
    for (const auto& ref : listeners) {
        Node* n = ref.get();
        if (!n || (n != this && !n->stage())) continue;
        if (n->hasListener(EventType::FrameSeen)) {
            Event seen(EventType::FrameSeen);
            n->dispatch(seen);
            // The FrameSeen handlers may have removed or destroyed this object, so it is checked
            // again before EnterFrame.
            if (!ref.get() || (n != this && !n->stage())) continue;
        }
        Event e(EventType::EnterFrame);
        n->dispatch(e);
    }
}

void Stage::activate() {
    Event e(EventType::Activate);
    dispatch(e);
}

void Stage::deactivate() {
    Event e(EventType::Deactivate);
    dispatch(e);
}

void Stage::enterBackground() {
    // Tests the count before raising it: lost focus (0 to 1) deactivates, an advert on top (1 to
    // 2) is silent, and only the step back to 0 activates.
    if (m_backgroundReasons++ == 0) deactivate();
}

void Stage::leaveBackground() {
    if (m_backgroundReasons == 0) return;  // a reason that never began ends nothing
    if (--m_backgroundReasons == 0) activate();
}

}  // namespace rt
