#include "runtime/scene/SceneLibrary.h"

#include <fstream>
#include <sstream>

#include "runtime/scene/TextNode.h"
#include "runtime/scene/Views.h"

namespace rt {

using nlohmann::json;

SceneLibrary::SceneLibrary(std::filesystem::path assetsDir) : m_assets(std::move(assetsDir)) {}

void SceneLibrary::registerClass(const std::string& className, ClassSetup setup) {
    m_classes[className] = std::move(setup);
}

const json& SceneLibrary::load(const std::string& sceneName) {
    auto it = m_cache.find(sceneName);
    if (it != m_cache.end()) return it->second;
    auto file = m_assets / "scenes" / (sceneName + ".json");
    std::ifstream in(file);
    if (!in) throw SceneError("scene file '" + file.string() + "' cannot be read");
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw SceneError("scene file '" + file.string() + "' is not valid JSON");
    return m_cache.emplace(sceneName, std::move(doc)).first->second;
}

namespace {

Color parseColor(const json& v, const std::string& where) {
    if (!v.is_string()) throw SceneError(where + ": a colour must be a text like \"#rrggbb\"");
    std::string s = v.get<std::string>();
    if (s.size() != 7 && s.size() != 9) throw SceneError(where + ": bad colour '" + s + "'");
    if (s[0] != '#') throw SceneError(where + ": bad colour '" + s + "'");
    unsigned long n = std::stoul(s.substr(1), nullptr, 16);
    if (s.size() == 7) return Color{uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 255};
    return Color{uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
}

json merged(const json& desc, const json& templates, const std::string& where) {
    if (!desc.contains("use")) return desc;
    const std::string name = desc["use"].get<std::string>();
    if (!templates.contains(name)) throw SceneError(where + ": no template '" + name + "'");
    json base = merged(templates[name], templates, where);
    for (auto& [k, v] : desc.items())
        if (k != "use") base[k] = v;
    return base;
}

double num(const json& d, const char* key, double def) {
    auto it = d.find(key);
    return (it != d.end() && it->is_number()) ? it->get<double>() : def;
}

}  // namespace

std::unique_ptr<Node> SceneLibrary::build(const json& desc, const std::string& where) {
    return buildNode(desc, json::object(), where);
}

std::unique_ptr<Node> SceneLibrary::buildNode(const json& rawDesc, const json& templates, const std::string& where) {
    if (!rawDesc.is_object()) throw SceneError(where + ": an object must be a JSON object");
    const json d = merged(rawDesc, templates, where);
    const std::string name = d.value("name", std::string());
    const std::string here = name.empty() ? where : where + "/" + name;
    const std::string kind = d.value("kind", std::string("clip"));

    std::unique_ptr<Node> node;
    if (kind == "clip") {
        node = std::make_unique<Node>(name);
    } else if (kind == "text" || kind == "textarea") {
        std::unique_ptr<TextNode> t =
            kind == "text" ? std::make_unique<TextNode>(name) : std::make_unique<TextArea>(name);
        TextStyle style;
        style.size = static_cast<int>(num(d, "size", 20));
        if (d.contains("color")) style.color = parseColor(d["color"], here);
        style.bold = d.value("bold", false);
        std::string align = d.value("align", std::string("left"));
        style.align = align == "center" ? TextAlign::Center : align == "right" ? TextAlign::Right : TextAlign::Left;
        t->setStyle(style);
        t->setWrap(d.value("wrap", true));
        t->setText(d.value("text", std::string()));
        if (d.contains("bg")) {
            t->setBackground(true);
            t->setBackgroundColor(parseColor(d["bg"], here));
        }
        node = std::move(t);
    } else if (kind == "image") {
        node = std::make_unique<ImageView>(name, m_images);
    } else if (kind == "bitmap") {
        node = std::make_unique<BitmapView>(name);
    } else {
        throw SceneError(here + ": unknown kind '" + kind + "'");
    }

    node->setX(num(d, "x", 0));
    node->setY(num(d, "y", 0));
    node->setBaseSize(num(d, "w", 0), num(d, "h", 0));
    node->setScaleX(num(d, "scaleX", 1));
    node->setScaleY(num(d, "scaleY", 1));
    node->setRotation(num(d, "rotation", 0));
    node->setAlpha(num(d, "alpha", 1));
    node->setVisible(d.value("visible", true));
    node->setMouseEnabled(d.value("hit", true));
    node->setCacheAsBitmap(d.value("cache", false));
    if (d.contains("pivot")) {
        const json& p = d["pivot"];
        if (!p.is_array() || p.size() != 2) throw SceneError(here + ": pivot must be [x, y]");
        node->setPivot(p[0].get<double>(), p[1].get<double>());
    }
    if (d.contains("fill")) node->setFill(parseColor(d["fill"], here));
    if (d.contains("art")) {
        std::vector<std::string> art;
        if (d["art"].is_string()) art.push_back(d["art"].get<std::string>());
        else
            for (const auto& a : d["art"]) art.push_back(a.get<std::string>());
        node->setArt(std::move(art));
    }
    if (d.contains("show")) {
        const json& r = d["show"];
        if (!r.is_array() || r.size() != 2) throw SceneError(here + ": show must be [from, to]");
        node->setFrameRange(r[0].get<int>(), r[1].get<int>());
    }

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
            node->addChild(buildNode(c, templates, here));
        }
    }
    // A child shown on frames a..b makes its parent at least b frames long.
    if (d.contains("children"))
        for (const auto& c : d["children"])
            if (c.is_object() && c.contains("show")) frames = std::max(frames, c["show"][1].get<int>());
    node->setTotalFrames(std::max(frames, 1));
    node->setLoops(d.value("loop", true));

    if (d.contains("actions")) {
        for (auto& [frameText, action] : d["actions"].items()) {
            int frame = std::stoi(frameText);
            std::istringstream words(action.get<std::string>());
            std::string verb;
            words >> verb;
            if (verb == "stop") {
                node->addFrameScript(frame, [](Node& n) { n.stop(); });
            } else if (verb == "gotoAndStop" || verb == "gotoAndPlay") {
                int target = 1;
                words >> target;
                bool stopThere = verb == "gotoAndStop";
                node->addFrameScript(frame, [target, stopThere](Node& n) {
                    stopThere ? n.gotoAndStop(target) : n.gotoAndPlay(target);
                });
            } else {
                throw SceneError(here + ": unknown frame action '" + verb + "'");
            }
        }
    }
    if (d.contains("class")) {
        auto cls = m_classes.find(d["class"].get<std::string>());
        if (cls != m_classes.end()) cls->second(*node);
    }
    // The editor state: frame 1, running its actions. A clip placed playing
    // enters frame 1 already playing, so an action there that stops it holds.
    if (d.value("play", false))
        node->gotoAndPlay(1);
    else
        node->gotoAndStop(1);
    return node;
}

std::unique_ptr<Node> SceneLibrary::instantiate(const std::string& sceneName) {
    const json& doc = load(sceneName);
    m_frameRate = doc.value("frameRate", m_frameRate);
    const json templates = doc.value("templates", json::object());
    auto root = std::make_unique<Node>("");
    root->setBaseSize(doc.value("width", 960), doc.value("height", 540));
    std::string where = "scene '" + sceneName + "'";
    try {
        if (doc.contains("children"))
            for (const auto& c : doc["children"]) root->addChild(buildNode(c, templates, where));
    } catch (const json::exception& e) {
        throw SceneError(where + ": " + e.what());
    }
    return root;
}

}  // namespace rt
