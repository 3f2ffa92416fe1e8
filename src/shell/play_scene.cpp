/*
 * Scene buttons call GenerateName to choose a name and move the marker; the play button then calls
 * PlayeScene, which stores the name under "menu" and loads that scene. The locks flag joins the
 * two: once set, it freezes the choice and blocks another start.
 */
#include "shell/play_scene.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"
#include "platform/engine.hpp"

namespace brindle {

void PlayScene::describe(ClassBuilder<PlayScene>& c) {
    c.field("_SceneName", &PlayScene::_SceneName)
        .field("_SelectBtn", &PlayScene::_SelectBtn)
        .field("_Loader", &PlayScene::_Loader)
        .field("_PanelCaution", &PlayScene::_PanelCaution)
        .field("locks", &PlayScene::locks)
        .field("clicks", &PlayScene::clicks)
        .method("GenerateName", &PlayScene::GenerateName)
        .method("PlayeScene", &PlayScene::PlayeScene);
}

void PlayScene::start() {
    SettingsStore& settings = SettingsStore::current();
    // An empty value counts as the first visit; the mark is written even when no panel is set.
    if (settings.getString("1stLog").empty()) {
        settings.setString("1stLog", "Y");
        if (_PanelCaution) _PanelCaution->setActive(true);
    }
}

void PlayScene::playClick() {
    if (clicks) clicks->play();
}

void PlayScene::GenerateName(GameObject* names) {
    if (!names) {
        logWarning("PlayScene.GenerateName: the binding passes no scene button");
        return;
    }
    if (!locks) _SceneName = names->name();
    playClick();
    if (_SelectBtn) {
        // Reparenting comes first, since the zero position is relative to the new parent and
        // centres the marker on the button's origin.
        _SelectBtn->setParent(&names->transform());
        _SelectBtn->setLocalPosition({0, 0, 0});
    }
}

void PlayScene::PlayeScene() {
    if (locks) return;
    if (_Loader) _Loader->setActive(true);
    SettingsStore::current().setString("menu", _SceneName);
    locks = true;
    playClick();
    SceneManager::loadScene(_SceneName);
}

}  // namespace brindle
