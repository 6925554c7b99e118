#pragma once
// The root of the display: a fixed-size stage with three layers (the current
// screen, objects code adds over every screen, and the platform's own overlays),
// tap routing, the per-frame broadcast and the deferred removal of objects.
#include <memory>
#include <vector>

#include "runtime/scene/Node.h"

namespace rt {

class Stage : public Node {
public:
    Stage(int width, int height);

    int stageWidth() const { return m_width; }
    int stageHeight() const { return m_height; }

    Node& screenLayer() { return *m_screen; }
    Node& overlayLayer() { return *m_overlay; }
    Node& systemLayer() { return *m_system; }

    // Replaces the shown screen; the old one dies at the end of the frame, so a
    // tap or timer that led here may still finish on it.
    Node& setScreen(std::unique_ptr<Node> root);
    Node* screen() { return m_current; }
    // Takes an object off the display; it dies at the next sweep.
    void retire(Node& node);
    void sweep();

    // The deepest visible object under the point that takes taps, or nullptr.
    Node* hitTest(Point stagePoint);
    // Delivers a tap to the deepest hit object, then to each ancestor.
    void tap(Point stagePoint);

    Point pointer() const { return m_pointer; }
    void setPointer(Point p) { m_pointer = p; }

    // One display frame: timelines step, then per-frame listeners run
    // (the stage's own, then every object's on the display; on each object its
    // FrameSeen listeners before its EnterFrame ones).
    void runFrame();
    // Neither a frame nor a sweep would do anything: no timeline on the display
    // plays, no object on it (the stage included) listens for EnterFrame, and
    // nothing waits to be swept.
    bool frameIdle() const;
    void activate();
    void deactivate();
    // The platform's reasons for the app being in the background (its window
    // without focus, an advert over the game) add up: the game hears one
    // deactivate when the first begins and one activate when the last ends.
    void enterBackground();
    void leaveBackground();
    bool inBackground() const { return m_backgroundReasons > 0; }

    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on) { m_fullScreen = on; }

private:
    Node* hitTestNode(Node& node, Point stagePoint);

    int m_width;
    int m_height;
    Node* m_screen;
    Node* m_overlay;
    Node* m_system;
    Node* m_current = nullptr;
    std::vector<std::unique_ptr<Node>> m_graveyard;
    Point m_pointer;
    bool m_fullScreen = false;
    int m_backgroundReasons = 0;
};

}  // namespace rt
