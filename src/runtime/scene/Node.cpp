/*
 * Keeps the tree of scene objects, works out where each one lies and steps its timeline. Setters
 * that alter the drawn result end in markChanged, which takes the next number of one shared
 * counter and writes it up the chain of parents, so a drawer can compare it with a number it kept.
 * Timeline moves go through enterFrame, which sets the frame, marks what looks different, applies
 * the keyed values and runs the frame's scripts last, because a script may move the timeline again
 * or destroy the node.
 */
#include "runtime/scene/Node.h"

#include "runtime/scene/NodeProperties.h"
#include <algorithm>
#include <cmath>

#include "runtime/scene/Stage.h"

namespace rt {

Node::Node(std::string name) : Node(std::move(name), NodeKindKey(NodeKind::Clip)) {}

Node::Node(std::string name, NodeKindKey kind)
    : m_name(std::move(name)), m_kind(kind.m_kind), m_self(std::make_shared<Node*>(this)) {}

namespace {
// One counter for every node, so a stamp seen anywhere orders every later mark.
uint64_t g_latestStamp = 0;
}  // namespace

uint64_t Node::latestStamp() { return g_latestStamp; }

void Node::markChanged() {
    m_changeStamp = ++g_latestStamp;
    // The walk starts at the node itself, so its tree stamp is never behind its own stamp.
    // Ancestors get only the tree stamp: a parent at 5 whose child is marked 6 keeps 5 as its own.
    for (Node* n = this; n; n = n->m_parent) n->m_treeStamp = g_latestStamp;
}

Node::~Node() {
    *m_self = nullptr;
    // Children die first so that their refs are empty before ours.
    m_children.clear();
}

// Looks at direct children only; when names repeat, the one added first wins.
Node* Node::child(const std::string& name) const {
    for (const auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

// Empty parts are skipped, so "/a//b" finds the same node as "a/b", and an empty path gives this
// node.
Node* Node::find(const std::string& path) {
    Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) cur = cur->child(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

Node& Node::at(const std::string& path) {
    Node* n = find(path);
    if (!n) {
        std::string where = m_name.empty() ? std::string("the screen") : "'" + this->path() + "'";
        throw SceneError("scene has no object '" + path + "' under " + where);
    }
    return *n;
}

// The parent is set before the mark, so that the stamp climbs through the new ancestors. The child
// must not be null.
Node& Node::addChild(std::unique_ptr<Node> child) {
    if (child->m_parent) throw SceneError("object '" + child->m_name + "' already has a parent");
    child->m_parent = this;
    m_children.push_back(std::move(child));
    m_children.back()->markChanged();
    return *m_children.back();
}

std::unique_ptr<Node> Node::removeChild(Node& child) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == m_children.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    m_children.erase(it);
    // Clearing the parent lets the node be added elsewhere, as addChild refuses one that still has
    // a parent.
    out->m_parent = nullptr;
    markChanged();
    return out;
}

std::string Node::path() const {
    std::vector<const Node*> chain;
    // The climb ends at the first node without a name: "ok" in "menu" under an unnamed root gives
    // "menu/ok".
    for (const Node* n = this; n && !n->m_name.empty(); n = n->m_parent) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->m_name;
    }
    return out;
}

Stage* Node::stage() const {
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    // The top of a detached subtree is no Stage, so the cast gives nullptr there.
    return dynamic_cast<Stage*>(const_cast<Node*>(n));
}

void Node::setRotation(double deg) {
    // fmod keeps the sign and stays within one turn, so a single correction is enough: 270 becomes
    // -90, and -180 becomes 180. Wrapping before assign also means that 370 on a node at 10 marks
    // nothing.
    double r = std::fmod(deg, 360.0);
    if (r > 180.0) r -= 360.0;
    if (r <= -180.0) r += 360.0;
    assign(m_rotation, r);
}

bool Node::inRangeOf(int parentFrame) const {
    return m_rangeFrom <= 0 || (parentFrame >= m_rangeFrom && parentFrame <= m_rangeTo);
}

// Checks only the direct parent's frame; a hidden ancestor is not noticed here.
bool Node::shownOnFrame() const {
    if (!m_visible) return false;
    if (m_parent && !inRangeOf(m_parent->m_frame)) return false;
    return true;
}

void Node::setFrameRange(int from, int to) {
    if (from == m_rangeFrom && to == m_rangeTo) return;
    m_rangeFrom = from;
    m_rangeTo = to;
    markChanged();
}

void Node::setBaseSize(double w, double h) {
    if (w == m_baseW && h == m_baseH) return;
    m_baseW = w;
    m_baseH = h;
    markChanged();
}

void Node::setPivot(double px, double py) {
    if (px == m_pivotX && py == m_pivotY) return;
    m_pivotX = px;
    m_pivotY = py;
    markChanged();
}

void Node::setArt(std::vector<std::string> artPaths) {
    if (artPaths == m_art) return;
    m_art = std::move(artPaths);
    markChanged();
}

void Node::setFill(Color c) {
    // The flag is tested too, because a first fill equal to the default colour must still mark the
    // node.
    if (m_hasFill && c == m_fill) return;
    m_fill = c;
    m_hasFill = true;
    markChanged();
}

double Node::width() const { return m_baseW * std::fabs(m_scaleX); }
double Node::height() const { return m_baseH * std::fabs(m_scaleY); }
void Node::setWidth(double w) {
    if (m_baseW > 0) setScaleX(w / m_baseW);
}
void Node::setHeight(double h) {
    if (m_baseH > 0) setScaleY(h / m_baseH);
}

Matrix Node::localMatrix() const {
    // The rightmost factor acts first: scale, then rotation, then the move, so x and y are not
    // scaled by the node itself.
    return Matrix::translate(m_x, m_y) * Matrix::rotateDegrees(m_rotation) * Matrix::scale(m_scaleX, m_scaleY);
}

Matrix Node::worldMatrix() const {
    Matrix m = localMatrix();
    for (const Node* p = m_parent; p; p = p->m_parent) m = p->localMatrix() * m;
    return m;
}

Point Node::globalToLocal(Point p) const { return worldMatrix().inverted().apply(p); }

const std::string* Node::artForFrame() const {
    if (m_art.empty()) return nullptr;
    // With three pictures, frame 5 gives index 4, held at 2, the last one.
    size_t i = static_cast<size_t>(std::max(1, m_frame) - 1);
    return &m_art[std::min(i, m_art.size() - 1)];
}

bool Node::hasOwnContent() const { return !m_art.empty() || m_hasFill; }

void Node::gotoAndStop(int frame) {
    // Set before the frame is entered, so that a frame script calling play() has the last word.
    m_playing = false;
    enterFrame(frame);
}

void Node::gotoAndPlay(int frame) {
    m_playing = m_totalFrames > 1;
    enterFrame(frame);
}

void Node::nextFrame() {
    m_playing = false;
    // At the last frame nothing is entered, so its scripts do not run again.
    if (m_frame < m_totalFrames) enterFrame(m_frame + 1);
}

void Node::prevFrame() {
    m_playing = false;
    if (m_frame > 1) enterFrame(m_frame - 1);
}

void Node::addFrameScript(int frame, std::function<void(Node&)> script) {
    m_scripts.emplace(frame, std::move(script));
}

// A timeline of three frames without looping goes 1, 2, 3 and clears the playing flag only on the
// call after it reached 3.
void Node::advanceTimeline() {
    if (!m_playing) return;
    if (m_frame < m_totalFrames) {
        enterFrame(m_frame + 1);
    } else if (m_loops) {
        enterFrame(1);
    } else {
        m_playing = false;
    }
}

void Node::enterFrame(int frame) {
    const int was = m_frame;
    // Entering the frame it is already on marks no step, but still applies the keys and runs the
    // scripts.
    m_frame = std::clamp(frame, 1, m_totalFrames);
    if (m_frame != was) markFrameStep(was);
    applyKeys();
    // A script may jump elsewhere; the jump runs that frame's scripts in turn,
    // so copy the ones of this frame before running them.
    auto range = m_scripts.equal_range(m_frame);
    std::vector<std::function<void(Node&)>> scripts;
    for (auto it = range.first; it != range.second; ++it) scripts.push_back(it->second);
    // The handle is a local, so it can still be asked after a script has destroyed this node.
    // After a mere jump, the remaining copied scripts still run.
    auto alive = ref();
    for (auto& s : scripts) {
        if (!alive) return;
        s(*this);
    }
}

void Node::markFrameStep(int was) {
    // One picture per frame, the last repeating: a step between frames of one picture shows nothing new.
    auto picture = [this](int f) { return std::min<size_t>(size_t(std::max(1, f) - 1), m_art.size() - 1); };
    // The emptiness test must come first, since size() - 1 would wrap around for no pictures.
    if (!m_art.empty() && picture(was) != picture(m_frame)) markChanged();
    for (const auto& c : m_children)
        if (c->inRangeOf(was) != c->inRangeOf(m_frame)) c->markChanged();
}

// The keys must be in rising frame order, as the scan takes the last one at or before the frame
// and the first at or after it. With x 0 at frame 1 and 50 at frame 11, frame 4 gives t = 0.3 and
// x = 15.
void Node::applyKeys() {
    if (m_keys.empty()) return;
    // Linear between the keys around the current frame; holds the last key's values after it.
    const FrameKey* before = nullptr;
    const FrameKey* after = nullptr;
    for (const auto& k : m_keys) {
        if (k.frame <= m_frame) before = &k;
        if (k.frame >= m_frame && !after) after = &k;
    }
    if (!before) before = after;
    if (!after) after = before;
    double t = (after->frame == before->frame) ? 0.0
                                               : double(m_frame - before->frame) / double(after->frame - before->frame);
    // Only properties of the earlier key are set; one the later key lacks keeps its value.
    // Rotation is blended as a plain number, so 170 to -170 passes through 0.
    for (const auto& [prop, v0] : before->values) {
        double v1 = after->values.count(prop) ? after->values.at(prop) : v0;
        double v = v0 + (v1 - v0) * t;
        if (const NodeProperty* p = nodeProperty(prop)) p->set(*this, v);
    }
}

}  // namespace rt
