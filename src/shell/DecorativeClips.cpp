#include "shell/DecorativeClips.h"

#include "runtime/scene/SceneLibrary.h"

namespace hc {

namespace {

void setupBlk(rt::Node& clip) {
    // Rests on the first frame of each segment and returns to frame 1 at each segment's end.
    for (int f : {1, 10, 20, 30, 40, 50, 60}) clip.addFrameScript(f, [](rt::Node& n) { n.stop(); });
    for (int f : {19, 29, 39, 49, 59, 69}) clip.addFrameScript(f, [](rt::Node& n) { n.gotoAndStop(1); });
    if (clip.totalFrames() < 69) clip.setTotalFrames(69);
}

void setupStagger(rt::Node& clip) {
    clip.addFrameScript(1, [](rt::Node& n) {
        const std::pair<const char*, int> starts[] = {{"s7a", 1}, {"s7b", 6}, {"s7c", 11}, {"s7d", 16}};
        for (auto [name, frame] : starts)
            if (rt::Node* c = n.child(name)) c->gotoAndPlay(frame);
    });
}

void setupRotor(rt::Node& clip) {
    clip.addFrameScript(1, [](rt::Node& n) {
        rt::Node* q = n.child("sq7q");
        if (!q) return;
        rt::NodeRef a = q->ref();
        rt::NodeRef d = n.child("sq7d") ? n.child("sq7d")->ref() : rt::NodeRef();
        // Keyed by name: passing frame 1 again adds no second handler.
        q->addListener(rt::EventType::EnterFrame, "animacion", [a, d](rt::Event&) {
            if (rt::Node* x = a.get()) x->setRotation(x->rotation() - 2);
            if (rt::Node* x = d.get()) x->setRotation(x->rotation() - 2);
        });
    });
}

}  // namespace

void registerDecorativeClips(rt::SceneLibrary& scenes) {
    scenes.registerClass("Blk_mc", setupBlk);
    scenes.registerClass("StaggerClip", setupStagger);
    scenes.registerClass("RotorClip", setupRotor);
}

}  // namespace hc
