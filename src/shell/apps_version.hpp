// The version label: shown as the scene gives it, and rebuilt on request from the application
// version, the version numbers of the two server interfaces, the release level and the date,
// e.g. "v.1.4..3.2.II_17122026" (the two dots after the application version are the label's own).
#pragma once

#include <string>

#include "platform/class_builder_fwd.hpp"
#include "platform/component.hpp"
#include "platform/enum_names.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

enum class Staging { I, II, III };

template <>
struct EnumNames<Staging> {
    static constexpr std::pair<Staging, const char*> values[] = {
        {Staging::I, "I"}, {Staging::II, "II"}, {Staging::III, "III"}};
};

class AppsVersion : public Component {
  public:
    static constexpr const char* VERSION_KEY = "version";

    // Rebuilds the label, shows it and keeps it under "version" in the settings store.
    void SetVersion();
    const std::string& versionText() const { return _VersionText; }

    static void describe(ClassBuilder<AppsVersion>& c);

  protected:
    void start() override;

  private:
    Staging _Staging = Staging::I;
    int32_t _VersionQuillangAPI = 0;
    int32_t _VersionGetFileAPI = 0;
    std::string _VersionText;
    Ref<ui::Text> _UIText;
};

}  // namespace brindle
