/*
 * Converts a text style between JSON and its struct, leaving each member to the codec of its type.
 * Reading reports failure through the returned string, which is empty on success.
 */
#include "ar_cards/text_style_field.hpp"

namespace brindle {

std::string FieldCodec<ui::TextStyle>::read(const nlohmann::json& j, ui::TextStyle& v, LoadContext& ctx) {
    if (!j.is_object()) return codec_detail::typeError("a text style object", j);
    // Works on a copy that starts from the present values: absent members keep them, and an error
    // part-way leaves `v` as it was.
    ui::TextStyle out = v;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        std::string err;
        if (k == "font")
            err = FieldCodec<std::shared_ptr<Font>>::read(it.value(), out.font, ctx);
        else if (k == "fontSize")
            err = FieldCodec<int>::read(it.value(), out.fontSize, ctx);
        else if (k == "fontStyle")
            err = FieldCodec<ui::FontStyle>::read(it.value(), out.fontStyle, ctx);
        else if (k == "alignment")
            err = FieldCodec<ui::TextAnchor>::read(it.value(), out.alignment, ctx);
        else if (k == "lineSpacing")
            err = FieldCodec<float>::read(it.value(), out.lineSpacing, ctx);
        else if (k == "richText")
            err = FieldCodec<bool>::read(it.value(), out.richText, ctx);
        else
            err = "unknown member";
        // The first bad member ends the read, its key put in front, as in "size: unknown member".
        if (!err.empty()) return k + ": " + err;
    }
    v = std::move(out);
    return {};
}

// Writes all six members under the keys that read accepts; a key changed on one side only would be
// refused as unknown on reading.
nlohmann::json FieldCodec<ui::TextStyle>::write(const ui::TextStyle& v, SaveContext& ctx) {
    return {{"font", FieldCodec<std::shared_ptr<Font>>::write(v.font, ctx)},
            {"fontSize", v.fontSize},
            {"fontStyle", FieldCodec<ui::FontStyle>::write(v.fontStyle, ctx)},
            {"alignment", FieldCodec<ui::TextAnchor>::write(v.alignment, ctx)},
            {"lineSpacing", v.lineSpacing},
            {"richText", v.richText}};
}

}  // namespace brindle
