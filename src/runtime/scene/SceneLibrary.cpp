/*
 * Turns a scene's JSON into a fresh tree of nodes. instantiate fetches the parsed document, kept
 * after its first read, and hands the top-level children to buildNode. That merges in templates,
 * creates the node, sets its fields, builds its children by recursion, then adds frame actions,
 * runs the class setup and enters frame 1. Errors start with the name in m_file, so both public
 * ways in set it before buildNode runs. Clip classes and the image source have to be in place
 * before a scene that uses them is built.
 */
#include "runtime/scene/SceneLibrary.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/gfx/ColorText.h"
#include "runtime/scene/NodeProperties.h"
#include "runtime/scene/TextNode.h"
#include "runtime/scene/Views.h"

namespace rt {

using nlohmann::json;

SceneLibrary::SceneLibrary(std::filesystem::path assetsDir)
    : m_assets(std::move(assetsDir)), m_documents(std::make_unique<Documents>()) {}

void SceneLibrary::registerClass(const std::string& className, ClassSetup setup) {
    // Registering a name again replaces its setup; objects already built keep what the earlier one
    // did.
    m_classes[className] = std::move(setup);
}

struct SceneLibrary::Documents {
    std::map<std::string, json> byName;
};

// Defined here because unique_ptr can only delete Documents where the type is complete, and the
// header just declares it.
SceneLibrary::~SceneLibrary() = default;

const json& SceneLibrary::load(const std::string& sceneName) {
    // Inserting into a std::map leaves references to its other entries valid, so a document handed
    // out earlier survives later loads. A file that fails is not stored and is read again next
    // time.
    auto& cache = m_documents->byName;
    auto it = cache.find(sceneName);
    if (it != cache.end()) return it->second;
    auto file = m_assets / "scenes" / (sceneName + ".json");
    std::ifstream in(file);
    if (!in) throw SceneError("scene file '" + file.string() + "' cannot be read");
    // With exceptions off, a syntax error comes back as a discarded value, so it can be reported
    // with the file's name.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw SceneError("scene file '" + file.string() + "' is not valid JSON");
    return cache.emplace(sceneName, std::move(doc)).first->second;
}

namespace {

// The field `field` of the object at `where`, as a colour.
Color colorField(const json& d, const char* field, const std::string& where) {
    // The field must exist: operator[] on a const json cannot add a missing key, so callers test
    // contains first.
    const json& v = d[field];
    std::optional<Color> c;
    if (v.is_string()) c = colorFromText(v.get<std::string>());
    if (!c)
        throw SceneError(where + ", field '" + field + "': bad colour " + v.dump() +
                         " (a colour is a text like \"#rrggbb\" or \"#rrggbbaa\")");
    return *c;
}

// Resolves "use" by taking the template, itself resolved first, and laying the object's own fields
// over it. A template {w: 100, h: 20} used with w: 50 gives w 50 and h 20. The merge is one level
// deep: an object's own "children" or "keys" replace the template's list whole.
json merged(const json& desc, const json& templates, const std::string& where) {
    if (!desc.contains("use")) return desc;
    const std::string name = desc["use"].get<std::string>();
    if (!templates.contains(name)) throw SceneError(where + ": no template '" + name + "'");
    json base = merged(templates[name], templates, where);
    for (auto& [k, v] : desc.items())
        if (k != "use") base[k] = v;
    return base;
}

// A field that is missing or not a number gives def instead of an error.
double num(const json& d, const char* key, double def) {
    auto it = d.find(key);
    return (it != d.end() && it->is_number()) ? it->get<double>() : def;
}

}  // namespace

std::unique_ptr<Node> SceneLibrary::build(const json& desc, const std::string& where) {
    m_file = where;
    // No templates are passed, so a description with "use" throws here.
    return buildNode(desc, json::object(), "");
}

std::unique_ptr<Node> SceneLibrary::buildNode(const json& rawDesc, const json& templates, const std::string& where) {
    if (!rawDesc.is_object()) throw SceneError(place(where) + ": an object must be a JSON object");
    const json d = merged(rawDesc, templates, place(where));
    const std::string name = d.value("name", std::string());
    // The path errors show: "play" inside "menu" becomes "menu/play", while an unnamed object goes
    // by its parent's path.
    const std::string here = name.empty() ? where : where.empty() ? name : where + "/" + name;
    const std::string kind = d.value("kind", std::string("clip"));

    std::unique_ptr<Node> node;
    if (kind == "clip") {
        node = std::make_unique<Node>(name);
    } else if (kind == "text" || kind == "textarea") {
        std::unique_ptr<TextNode> t =
            kind == "text" ? std::make_unique<TextNode>(name) : std::make_unique<TextArea>(name);
        TextStyle style;
        style.size = static_cast<int>(num(d, "size", 20));
        if (d.contains("color")) style.color = colorField(d, "color", place(here));
        style.bold = d.value("bold", false);
        std::string align = d.value("align", std::string("left"));
        // Any other word falls back to left.
        style.align = align == "center" ? TextAlign::Center : align == "right" ? TextAlign::Right : TextAlign::Left;
        t->setStyle(style);
        t->setWrap(d.value("wrap", true));
        t->setText(d.value("text", std::string()));
        if (d.contains("bg")) {
            t->setBackground(true);
            t->setBackgroundColor(colorField(d, "bg", place(here)));
        }
        node = std::move(t);
    } else if (kind == "image") {
        node = std::make_unique<ImageView>(name, m_images);
    } else if (kind == "bitmap") {
        node = std::make_unique<BitmapView>(name);
    } else {
        throw SceneError(place(here) + ": unknown kind '" + kind + "'");
    }

    // Each property in the table is set, with its editorValue where the description has no number
    // for it.
    for (const NodeProperty& p : NodeProperties) p.set(*node, num(d, p.name, p.editorValue));
    // Text was set before this width is known, which works because TextNode reads baseWidth only
    // when it renders.
    node->setBaseSize(num(d, "w", 0), num(d, "h", 0));
    node->setVisible(d.value("visible", true));
    node->setMouseEnabled(d.value("hit", true));
    node->setCacheAsBitmap(d.value("cache", false));
    if (d.contains("pivot")) {
        const json& p = d["pivot"];
        if (!p.is_array() || p.size() != 2) throw SceneError(place(here) + ": pivot must be [x, y]");
        node->setPivot(p[0].get<double>(), p[1].get<double>());
    }
    if (d.contains("fill")) node->setFill(colorField(d, "fill", place(here)));
    if (d.contains("art")) {
        std::vector<std::string> art;
        if (d["art"].is_string())
            art.push_back(d["art"].get<std::string>());
        else
            for (const auto& a : d["art"]) art.push_back(a.get<std::string>());
        node->setArt(std::move(art));
    }
    if (d.contains("show")) {
        const json& r = d["show"];
        if (!r.is_array() || r.size() != 2) throw SceneError(place(here) + ": show must be [from, to]");
        node->setFrameRange(r[0].get<int>(), r[1].get<int>());
    }

    // The timeline's length is the largest of "frames", the number of art pictures, the last key's
    // frame and the last frame a child is shown on. With no "frames", 3 pictures, a key at 10 and
    // a child shown on 4 to 12, it is 12.
    int frames = static_cast<int>(num(d, "frames", 0));
    frames = std::max<int>(frames, static_cast<int>(node->art().size()));
    if (d.contains("keys")) {
        std::vector<FrameKey> keys;
        for (const auto& k : d["keys"]) {
            FrameKey fk;
            fk.frame = k.value("frame", 1);
            for (auto& [prop, v] : k.items())
                if (prop != "frame" && v.is_number()) fk.values[prop] = v.get<double>();
            frames = std::max(frames, fk.frame);
            keys.push_back(std::move(fk));
        }
        node->setKeys(std::move(keys));
    }

    if (d.contains("children")) {
        for (const auto& c : d["children"]) {
            // Children are finished, frame 1 entered and all, before their parent's actions and
            // class setup, which can therefore rely on them.
            node->addChild(buildNode(c, templates, here));
        }
    }
    // A child shown on frames a..b makes its parent at least b frames long.
    if (d.contains("children"))
        for (const auto& c : d["children"])
            if (c.is_object() && c.contains("show")) frames = std::max(frames, c["show"][1].get<int>());
    // A node with nothing to animate still has one frame.
    node->setTotalFrames(std::max(frames, 1));
    node->setLoops(d.value("loop", true));

    if (d.contains("actions")) {
        // Keys are frame numbers as text, values a verb and perhaps a target: "5": "gotoAndPlay 2"
        // sends the clip from frame 5 back to 2.
        for (auto& [frameText, action] : d["actions"].items()) {
            int frame = std::stoi(frameText);
            std::istringstream words(action.get<std::string>());
            std::string verb;
            words >> verb;
            if (verb == "stop") {
                node->addFrameScript(frame, [](Node& n) { n.stop(); });
            } else if (verb == "gotoAndStop" || verb == "gotoAndPlay") {
                // With nothing after the verb the read fails before storing anything, so the
                // target stays 1.
                int target = 1;
                words >> target;
                bool stopThere = verb == "gotoAndStop";
                node->addFrameScript(
                    frame, [target, stopThere](Node& n) { stopThere ? n.gotoAndStop(target) : n.gotoAndPlay(target); });
            } else {
                throw SceneError(place(here) + ": unknown frame action '" + verb + "'");
            }
        }
    }
    if (d.contains("class")) {
        const json& c = d["class"];
        // A class that is not a string is treated like an unknown name, so both end in the error
        // below.
        auto cls = c.is_string() ? m_classes.find(c.get<std::string>()) : m_classes.end();
        // A class the game does not know would leave the clip without its behaviour, unseen.
        if (cls == m_classes.end()) throw SceneError(place(here) + ", field 'class': unknown clip class " + c.dump());
        // Runs with the children in place but before frame 1 is entered and before the node has a
        // parent, so a setup cannot look upwards from here.
        cls->second(*node);
    }
    // The editor state: frame 1, running its actions. A clip placed playing
    // enters frame 1 already playing, so an action there that stops it holds.
    if (d.value("play", false))
        node->gotoAndPlay(1);
    else
        node->gotoAndStop(1);
    return node;
}

std::string SceneLibrary::place(const std::string& path) const {
    return "scene file '" + m_file + "', object '" + (path.empty() ? std::string("/") : path) + "'";
}

std::unique_ptr<Node> SceneLibrary::instantiate(const std::string& sceneName) {
    const json& doc = load(sceneName);
    // A scene that gives no frame rate keeps the one from the scene built before it, or 30 at
    // first.
    m_frameRate = doc.value("frameRate", m_frameRate);
    const json templates = doc.value("templates", json::object());
    auto root = std::make_unique<Node>("");
    root->setBaseSize(doc.value("width", 960), doc.value("height", 540));
    m_file = "scenes/" + sceneName + ".json";
    // A field of the wrong type makes json throw its own exception, which knows nothing of scenes;
    // it is turned into a SceneError with the file's name. The unfinished tree is freed as the
    // exception leaves.
    try {
        if (doc.contains("children"))
            for (const auto& c : doc["children"]) root->addChild(buildNode(c, templates, ""));
    } catch (const json::exception& e) {
        throw SceneError("scene file '" + m_file + "': " + e.what());
    }
    return root;
}

}  // namespace rt
