// The analytics facade: a fixed event vocabulary with normalised names. No analytics back end
// ships with the application; `FirebaseAnalyticModule::backend` is the one place to connect one,
// and events reach it only after InitializeFirebase() switched the facade on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

struct AnalyticsEvent {
    enum class Kind { SelectObject, ScreenShown, MenuChosen };
    Kind kind;
    std::string first;   // event name, screen name or menu name
    std::string second;  // parameter value or screen class ("" for menus)
};

class FirebaseAnalyticModule {
  public:
    // Where normalised events go once the facade is on; empty: nowhere.
    static inline std::function<void(const AnalyticsEvent&)> backend;

    void AnalyticsSelectObjectARCardMode(const std::string& keymodel) {
        AnalyticSelectObject("armode_card", keymodel);
    }
    void AnalyticsSelectObjectARColoringMode(const std::string& keymodel) {
        AnalyticSelectObject("armode_coloring", keymodel);
    }
    void AnalyticsSelectObjectLibraryMode(const std::string& keymodel) {
        AnalyticSelectObject("library", keymodel);
    }
    void SelectedScreenARCardMode() { SelectedScreen("cardsc", "ar_mode_scene"); }
    void SelectedScreenARColoringMode() { SelectedScreen("coloringsc", "ar_mode_scene"); }
    void SelectedScreenLibraryMode() { SelectedScreen("librarysc", "ar_mode_scene"); }
    void SelectMenuStore() { SelectMenu("store"); }
    void SelectMenuSetting() { SelectMenu("setting"); }
    void SelectMenuCredits() { SelectMenu("credits"); }
    void SelectMenuPrivacyPolicy() { SelectMenu("privacy_policy"); }
    void SelectMenuRecord() { SelectMenu("record"); }
    void SelectMenuCapture() { SelectMenu("capture"); }

    void AnalyticSelectObject(const std::string& eventname, const std::string& parametername);
    void SelectedScreen(const std::string& currentscreen, const std::string& classname);
    void SelectMenu(const std::string& menu);

    // Lower case, spaces to underscores; everything else as it is.
    static std::string normalise(std::string value);
};

class FirebaseManager : public Component {
  public:
    static inline Ref<FirebaseManager> instance;  // the most recently created facade

    FirebaseAnalyticModule& analytics();
    bool FirebaseInitialized() const { return _FirebaseInitialized; }
    Ref<ui::Text> UITextStatus() const { return _UITextStatus; }
    void setUITextStatus(Ref<ui::Text> t) { _UITextStatus = std::move(t); }

    // The hook where a started back end switches the facade on; nothing in the system calls it.
    void InitializeFirebase() { _FirebaseInitialized = true; }
    void Init() {}
    void ResetBadgePushNotificationiOS() {}
    void DebugLog(const std::string& debugText);

    static void describe(ClassBuilder<FirebaseManager>& c);

  protected:
    void awake() override;

  private:
    Ref<ui::Text> _UITextStatus;
    bool _FirebaseInitialized = false;
    std::unique_ptr<FirebaseAnalyticModule> _analytics;
};

}  // namespace brindle
