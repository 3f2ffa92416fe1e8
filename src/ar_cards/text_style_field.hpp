// A text style as a configured field: {"font": font, "fontSize": 20, "fontStyle": "Bold",
// "alignment": "UpperLeft", "lineSpacing": 1.0, "richText": true}; members left out keep their
// values, unknown members are errors.
#pragma once

#include "platform/field_codec.hpp"
#include "platform/ui_text.hpp"

namespace brindle {

template <>
struct FieldCodec<ui::TextStyle> {
    static std::string read(const nlohmann::json& j, ui::TextStyle& v, LoadContext& ctx);
    static nlohmann::json write(const ui::TextStyle& v, SaveContext& ctx);
};

}  // namespace brindle
