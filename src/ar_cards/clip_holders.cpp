/*
 * Registers the fields of the clip-carrying components and converts VOData records to and from
 * JSON. The codec is specialised ahead of the describe() functions because C++ wants a
 * specialisation declared before the first use that would instantiate it. Reading is strict about
 * names: an unknown member is an error, while a missing one keeps its default.
 */
#include "ar_cards/clip_holders.hpp"

#include "platform/class_registry.hpp"

namespace brindle {

template <>
struct FieldCodec<VOData> {
    static std::string read(const nlohmann::json& j, VOData& v, LoadContext& ctx);
    static nlohmann::json write(const VOData& v, SaveContext& ctx);
};

std::string FieldCodec<VOData>::read(const nlohmann::json& j, VOData& v, LoadContext& ctx) {
    if (!j.is_object()) return codec_detail::typeError("an object {Name, Title, Desc}", j);
    // Filled aside and moved into v only at the end, so a failed read leaves v as it was.
    VOData out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string err;
        if (it.key() == "Name")
            err = FieldCodec<std::string>::read(it.value(), out.Name, ctx);
        else if (it.key() == "Title")
            err = FieldCodec<std::shared_ptr<AudioClip>>::read(it.value(), out.Title, ctx);
        else if (it.key() == "Desc")
            err = FieldCodec<std::shared_ptr<AudioClip>>::read(it.value(), out.Desc, ctx);
        else
            err = "unknown member '" + it.key() + "'";
        // An empty string means success; otherwise the member's name is put in front.
        if (!err.empty()) return it.key() + ": " + err;
    }
    v = std::move(out);
    return {};
}

nlohmann::json FieldCodec<VOData>::write(const VOData& v, SaveContext& ctx) {
    // nlohmann::json turns a braced list of pairs that start with a string into an object.
    return {{"Name", v.Name},
            {"Title", FieldCodec<std::shared_ptr<AudioClip>>::write(v.Title, ctx)},
            {"Desc", FieldCodec<std::shared_ptr<AudioClip>>::write(v.Desc, ctx)}};
}

void AudioClipData::describe(ClassBuilder<AudioClipData>& c) {
    c.field("VOData", &AudioClipData::VOData);
}

void Clips::describe(ClassBuilder<Clips>& c) {
    c.field("Clip", &Clips::Clip);
}

void listSound::describe(ClassBuilder<listSound>& c) {
    c.field("listOfSound", &listSound::listOfSound);
}

void thisClip::describe(ClassBuilder<thisClip>& c) {
    c.field("cl", &thisClip::cl).field("AC", &thisClip::AC);
}

}  // namespace brindle
