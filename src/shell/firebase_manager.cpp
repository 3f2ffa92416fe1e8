/*
 * Normalises analytics events and forwards them to a pluggable back end. Each event function first
 * asks whether the current manager is switched on, then passes its lower-cased strings to deliver,
 * which drops the event if no back end is set. Awake makes a manager current with its switch off,
 * so InitializeFirebase has to be called after it.
 */
#include "shell/firebase_manager.hpp"

#include <cctype>

#include "base/log.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {
// Without a current manager the facade counts as off, and events are dropped, not queued.
bool facadeOn() {
    FirebaseManager* f = FirebaseManager::instance.get();
    return f && f->FirebaseInitialized();
}

void deliver(AnalyticsEvent e) {
    // A back end that fails must not reach the caller.
    if (!FirebaseAnalyticModule::backend) return;
    try {
        FirebaseAnalyticModule::backend(e);
    } catch (const std::exception& ex) {
        logWarning(std::string("analytics back end failed: ") + ex.what());
    }
}
}  // namespace

// Works on its own copy, byte by byte, so the length stays the same: "AR Card" becomes "ar_card".
std::string FirebaseAnalyticModule::normalise(std::string value) {
    for (char& c : value) {
        if (c == ' ') {
            c = '_';
        } else {
            // Through unsigned char, because tolower is undefined for negative values other than
            // EOF.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return value;
}

void FirebaseAnalyticModule::AnalyticSelectObject(const std::string& eventname,
                                                  const std::string& parametername) {
    if (!facadeOn()) return;
    deliver({AnalyticsEvent::Kind::SelectObject, normalise(eventname), normalise(parametername)});
}

void FirebaseAnalyticModule::SelectedScreen(const std::string& currentscreen, const std::string& classname) {
    if (!facadeOn()) return;
    deliver({AnalyticsEvent::Kind::ScreenShown, normalise(currentscreen), normalise(classname)});
}

void FirebaseAnalyticModule::SelectMenu(const std::string& menu) {
    if (!facadeOn()) return;
    deliver({AnalyticsEvent::Kind::MenuChosen, normalise(menu), {}});
}

void FirebaseManager::describe(ClassBuilder<FirebaseManager>& c) {
    c.property("UITextStatus", &FirebaseManager::UITextStatus, &FirebaseManager::setUITextStatus)
        .method("InitializeFirebase", &FirebaseManager::InitializeFirebase)
        .method("DebugLog", &FirebaseManager::DebugLog);
}

void FirebaseManager::awake() {
    instance = this;
    _FirebaseInitialized = false;
    _analytics = std::make_unique<FirebaseAnalyticModule>();
}

// Creates the module if awake has not yet done so; the manager keeps ownership.
FirebaseAnalyticModule& FirebaseManager::analytics() {
    if (!_analytics) _analytics = std::make_unique<FirebaseAnalyticModule>();
    return *_analytics;
}

void FirebaseManager::DebugLog(const std::string& debugText) {
    logInfo(debugText);
    if (_UITextStatus) _UITextStatus->setText(debugText);
}

}  // namespace brindle
