#pragma once
// Scene files: the editor state of each screen as JSON in assets/scenes/.
// Each instantiate() builds the screen afresh, so every object starts in its
// editor state. The format is described in docs/scenes.md.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/scene/Node.h"

namespace rt {

class ImageSource;

class SceneLibrary {
public:
    using ClassSetup = std::function<void(Node&)>;

    explicit SceneLibrary(std::filesystem::path assetsDir);
    ~SceneLibrary();

    // Builds the scene "scenes/<name>.json". Throws SceneError naming the file,
    // the object and, where one is at fault, the field when the file is missing
    // or malformed (a bad colour, an unknown kind or clip class among them).
    std::unique_ptr<Node> instantiate(const std::string& sceneName);
    // Builds one object from a description as a scene file holds it; errors
    // name `where` as the file.
    std::unique_ptr<Node> build(const nlohmann::json& desc, const std::string& where);
    // Behaviour of a named class of clips, run on every object of that class;
    // a scene object of a class not registered here stops the scene's building.
    void registerClass(const std::string& className, ClassSetup setup);
    // Where the image views built from now on get their pictures; nullptr for none.
    void setImageSource(ImageSource* source) { m_images = source; }

    const std::filesystem::path& assetsDir() const { return m_assets; }
    int frameRate() const { return m_frameRate; }

private:
    const nlohmann::json& load(const std::string& sceneName);
    std::unique_ptr<Node> buildNode(const nlohmann::json& desc, const nlohmann::json& templates,
                                    const std::string& where);
    // "scene file '…', object '…'" for an error's start.
    std::string place(const std::string& path) const;

    std::filesystem::path m_assets;
    struct Documents;  // each scene file read, by name
    std::unique_ptr<Documents> m_documents;
    std::string m_file;  // the file being built, for errors
    std::map<std::string, ClassSetup> m_classes;
    ImageSource* m_images = nullptr;
    int m_frameRate = 30;
};

}  // namespace rt
