/*
 * Lists the gallery folder as a column of buttons and puts the chosen picture on a material.
 * start() settles the folder and fills nameObject through count(); onGUI() draws from that list
 * and starts changeMaterial() with the pressed index. That routine loads the file through the web
 * service and keeps the operation in wwwData, which doubles as the busy flag. An empty
 * thumbTexPath means that no folder was found, and the list then stays empty.
 */
#include "colouring/open_gallery.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/device.hpp"
#include "platform/file_system.hpp"
#include "platform/game_object.hpp"
#include "platform/gui.hpp"
#include "platform/scene_manager.hpp"
#include "platform/screen.hpp"

namespace brindle {

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not matched again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

void OpenGallery::start() {
    const DataFolders& folders = FileSystem::current().folders();
    const PlatformKind platform = DeviceInfo::current().platform;
    const bool mobile = platform == PlatformKind::Android || platform == PlatformKind::IOS;
    const std::string& base = mobile ? folders.persistent : folders.dataPath;
    if (base.empty()) {
        // Without its base folder the gallery path would start at the file system's root.
        logWarning("OpenGallery: no data folder; the gallery stays empty");
        return;
    }
    // The trailing slash matters: changeMaterial() appends the file name directly.
    thumbTexPath = base + "/Gallery/";
    if (!FileSystem::createDirectory(thumbTexPath))
        logWarning("OpenGallery: cannot create the gallery folder " + thumbTexPath);
    count();
}

void OpenGallery::count() {
    nameObject.clear();
    if (thumbTexPath.empty()) return;
    for (const FileEntry& file : FileSystem::listFiles(thumbTexPath, "*.quil"))
        nameObject.push_back(file.name);
}

// Positions are worked out anew from the screen size on each pass. On a 1000 by 500 screen the
// button for index 2 sits at y 100 and is 200 wide and 50 high.
void OpenGallery::onGUI() {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    if (Gui::button({w - 0.1f * w, 0, 0.1f * w, 0.1f * h}, "Main Menu")) SceneManager::loadScene("MainMenu");
    for (size_t i = 0; i < nameObject.size(); ++i)
        if (Gui::button({0, 0.1f * h * static_cast<float>(i), 0.2f * w, 0.1f * h}, nameObject[i]))
            startRoutine(changeMaterial(static_cast<int>(i)));
}

Routine OpenGallery::changeMaterial(int pos) {
    // Before the first load there is no valid operation, so isDone() is asked only of one that was
    // started.
    if (wwwData.valid() && !wwwData.isDone()) {
        logWarning("OpenGallery: a picture is still loading; this press is refused");
        co_return;
    }
    if (pos < 0 || pos >= static_cast<int>(nameObject.size())) {
        logWarning("OpenGallery: no picture " + std::to_string(pos));
        co_return;
    }
    // The model is shown before the picture has arrived, so it wears the material's former texture
    // during the load and keeps it if the load fails.
    if (GameObject* parent = GameObject::find("AstronautParent");
        parent && parent->transform().childCount() > 0)
        parent->transform().child(0).gameObject().setActive(true);
    else
        logWarning("OpenGallery: no \"AstronautParent\" with a model to show");

    // The component may be destroyed while the routine waits, so this reference is tested after
    // the wait, before any member is touched.
    Ref<OpenGallery> self(this);
    // A copy of the name, because count() may rebuild nameObject during the wait.
    const std::string file = replaceAll(nameObject[static_cast<size_t>(pos)], ".png", ".quil");
    wwwData = WebService::current().getTexture(escapeUriText("file://" + thumbTexPath + file));
    WebResponse answer = co_await wwwData;
    if (!self) co_return;
    if (!answer.isSuccess() || !answer.texture) {
        logWarning("OpenGallery: error: " + answer.error);
        co_return;
    }
    if (mainMaterial)
        mainMaterial->setMainTexture(answer.texture);
    else
        logWarning("OpenGallery: no mainMaterial to show " + file + " on");
}

void OpenGallery::describe(ClassBuilder<OpenGallery>& c) {
    c.field("mainMaterial", &OpenGallery::mainMaterial).method("count", &OpenGallery::count);
}

}  // namespace brindle
