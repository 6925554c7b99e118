#pragma once
// A named visual object of the scene: position, size, scale, rotation, opacity,
// a timeline of numbered frames, and children that it owns. Every kind of
// object (clip, text, image view, bitmap view) is a Node; only the class of a
// kind makes a node of that kind, so the renderer may cast on the kind.
//
// The change mark. Every setter that changes how a node, or anything it holds,
// is drawn (visibility, placement and size, opacity, pictures, fill, frame,
// text and its style, background, a bitmap's pixels, children added or taken
// off) marks the node with a fresh stamp of one counter that only grows, and
// passes the stamp up to every ancestor as "something below changed". A setter
// that leaves the value as it was marks nothing. Whoever keeps something drawn
// remembers `Node::latestStamp()` when it draws and later asks:
//   - changedSince(seen): the node itself changed; its whole subtree must be
//     drawn again, where it was last drawn and where it lies now;
//   - treeChangedSince(seen): the node or something below it changed; look
//     further down for the marked nodes.
// Taking a child off marks the parent (the child's old area must be drawn
// again); adding one marks the child. A timeline step marks the node only when
// the frame's picture differs, and each child whose frame range it enters or
// leaves. Not marks: taps on or off, frame scripts, keys until they apply, the
// number of frames. A change an ancestor makes (moving, fading) marks the
// ancestor, not the nodes below it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/gfx/Bitmap.h"
#include "runtime/gfx/Matrix.h"

namespace rt {

class Stage;
class Node;

// A handle that goes empty when its node is destroyed; timers and tweens keep
// these instead of raw pointers, because a screen change destroys its objects.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(std::weak_ptr<Node*> w) : m_w(std::move(w)) {}
    Node* get() const {
        auto p = m_w.lock();
        return p ? *p : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<Node*> m_w;
};

enum class NodeKind { Clip, Text, TextArea, Image, Bitmap };

class TextNode;
class TextArea;
class BitmapView;
class ImageView;

// The permission to make a node of a kind other than a clip: only the class of
// that kind can make one, so no node claims a kind its class does not have.
class NodeKindKey {
    friend class Node;
    friend class TextNode;
    friend class TextArea;
    friend class BitmapView;
    friend class ImageView;
    explicit NodeKindKey(NodeKind kind) : m_kind(kind) {}
    NodeKind m_kind;
};

// Per-frame key of a timeline property track.
struct FrameKey {
    int frame = 1;
    std::map<std::string, double> values;  // x, y, scaleX, scaleY, rotation, alpha
};

class Node : public EventDispatcher {
public:
    // A clip: a group, a picture or a fill, with a timeline.
    explicit Node(std::string name = {});
    ~Node() override;

    const std::string& name() const { return m_name; }
    NodeKind kind() const { return m_kind; }
    NodeRef ref() const { return NodeRef(m_self); }

    // ---- the change mark (see the top of this file) ----
    uint64_t changeStamp() const { return m_changeStamp; }
    uint64_t treeStamp() const { return m_treeStamp; }
    bool changedSince(uint64_t seen) const { return m_changeStamp > seen; }
    bool treeChangedSince(uint64_t seen) const { return m_treeStamp > seen; }
    // The stamp of the newest mark anywhere; nothing marked later is older.
    static uint64_t latestStamp();
    // For a change the setters cannot see, such as pixels drawn into a shown bitmap.
    void markChanged();

    // ---- tree ----
    Node* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
    Node* child(const std::string& name) const;   // nullptr when missing
    Node& at(const std::string& path);             // "a/b/c"; throws SceneError naming the path
    Node* find(const std::string& path);           // nullptr when missing
    Node& addChild(std::unique_ptr<Node> child);   // on top
    // Detaches and hands the child back; the caller decides when it dies
    // (the stage keeps it until the end of the frame when a dispatch may be running).
    std::unique_ptr<Node> removeChild(Node& child);
    std::string path() const;  // names from below the screen root, for messages
    Stage* stage() const;      // the stage it is on, or nullptr

    // ---- display properties ----
    double x() const { return m_x; }
    double y() const { return m_y; }
    void setX(double v) { assign(m_x, v); }
    void setY(double v) { assign(m_y, v); }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    void setScaleX(double v) { assign(m_scaleX, v); }
    void setScaleY(double v) { assign(m_scaleY, v); }
    // Rotation in degrees, positive clockwise, always reported within -180..180.
    double rotation() const { return m_rotation; }
    void setRotation(double deg);
    // Opacity 0..1; anything of 1 or more draws fully opaque.
    double alpha() const { return m_alpha; }
    void setAlpha(double a) { assign(m_alpha, a); }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { assign(m_visible, v); }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Shown: own flag and the parent's timeline range (a child may live on some frames only).
    bool shownOnFrame() const;

    // The natural box of the object's own content, before scale.
    double baseWidth() const { return m_baseW; }
    double baseHeight() const { return m_baseH; }
    void setBaseSize(double w, double h);
    // Width and height as the display shows them: the box times the scale.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);
    // Where the box's top-left lies in local coordinates is (-pivotX, -pivotY).
    double pivotX() const { return m_pivotX; }
    double pivotY() const { return m_pivotY; }
    void setPivot(double px, double py);

    // Drawn once into a picture of its own and reused while nothing in it
    // changes: for groups of still content under a transform (the wheel's disc).
    bool cacheAsBitmap() const { return m_cacheAsBitmap; }
    void setCacheAsBitmap(bool on) { assign(m_cacheAsBitmap, on); }

    bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool v) { m_mouseEnabled = v; }

    Matrix localMatrix() const;
    Matrix worldMatrix() const;
    Point globalToLocal(Point p) const;

    // ---- content ----
    // One picture per frame (the last repeats); empty for a container.
    void setArt(std::vector<std::string> artPaths);
    const std::vector<std::string>& art() const { return m_art; }
    const std::string* artForFrame() const;
    void setFill(Color c);
    bool hasFill() const { return m_hasFill; }
    Color fill() const { return m_fill; }
    // True when the object draws something of its own and so can be hit.
    virtual bool hasOwnContent() const;

    // ---- timeline (frames numbered from 1) ----
    int totalFrames() const { return m_totalFrames; }
    void setTotalFrames(int n) { m_totalFrames = n < 1 ? 1 : n; }
    int currentFrame() const { return m_frame; }
    bool isPlaying() const { return m_playing; }
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void play() { m_playing = m_totalFrames > 1; }
    void stop() { m_playing = false; }
    void nextFrame();  // one step forward and stop; a step at the last frame leaves it there
    void prevFrame();  // one step back and stop; frame 1 stays frame 1
    void setLoops(bool loops) { m_loops = loops; }
    // Range of the parent's frames on which this child is shown (0,0 = all).
    void setFrameRange(int from, int to);
    void setKeys(std::vector<FrameKey> keys) { m_keys = std::move(keys); }
    // Code that runs each time the timeline arrives at a frame.
    void addFrameScript(int frame, std::function<void(Node&)> script);
    // Advances a playing timeline by one display frame; runs frame scripts.
    void advanceTimeline();

protected:
    // For the classes of the other kinds; each passes its own key.
    Node(std::string name, NodeKindKey kind);
    void enterFrame(int frame);
    // Sets a drawn property, marking the node only when the value changes.
    template <typename T>
    void assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        markChanged();
    }

private:
    void applyKeys();
    bool inRangeOf(int parentFrame) const;
    void markFrameStep(int was);

    std::string m_name;
    NodeKind m_kind;
    std::shared_ptr<Node*> m_self;
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;

    double m_x = 0, m_y = 0, m_scaleX = 1, m_scaleY = 1, m_rotation = 0, m_alpha = 1;
    bool m_visible = true;
    bool m_mouseEnabled = true;
    bool m_cacheAsBitmap = false;
    double m_baseW = 0, m_baseH = 0, m_pivotX = 0, m_pivotY = 0;

    std::vector<std::string> m_art;
    bool m_hasFill = false;
    Color m_fill;

    int m_totalFrames = 1;
    int m_frame = 1;
    bool m_playing = false;
    bool m_loops = true;
    int m_rangeFrom = 0, m_rangeTo = 0;
    uint64_t m_changeStamp = 0, m_treeStamp = 0;
    std::vector<FrameKey> m_keys;
    std::multimap<int, std::function<void(Node&)>> m_scripts;
};

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rt
