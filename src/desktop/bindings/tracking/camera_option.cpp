/*
 * Turns the text of a camera option into a CameraOption, or into an error that quotes the text and
 * says why it was refused. The text is split into a kind and a rest, and each known kind checks
 * its own rest and returns; an unknown kind reaches the final error.
 */
#include "desktop/bindings/tracking/camera_option.hpp"

#include <charconv>

#include "desktop/bindings/tracking/desk_sequences.hpp"

namespace brindle::tracking {

Result<CameraOption> parseCameraOption(std::string_view text) {
    const auto fail = [&](std::string_view why) {
        return Error{"camera option '" + std::string(text) + "': " + std::string(why)};
    };
    // Only the first colon splits, so "file:a:b" has the path "a:b".
    const std::size_t colon = text.find(':');
    const std::string_view kind = text.substr(0, colon);
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    CameraOption option;
    if (kind == "virtual") {
        option.kind = CameraOption::Kind::Virtual;
        // Plain "virtual" keeps the option's default sequence, which is looked up like a given
        // one.
        if (colon != std::string_view::npos) option.sequence = std::string(rest);
        DeskSequence sequence;
        if (!deskSequenceFromName(option.sequence, sequence))
            return fail("no virtual-desk sequence '" + option.sequence + "' (" + deskSequenceNames() + ")");
        return option;
    }
    if (kind == "device") {
        option.kind = CameraOption::Kind::Device;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), option.deviceIndex);
        // from_chars stops at the first character that does not fit: "1x" reads 1 but leaves end
        // before the x, so it is refused.
        if (rest.empty() || error != std::errc() || end != rest.data() + rest.size() ||
            option.deviceIndex < 0)
            return fail("expected device:N with N a camera number");
        return option;
    }
    if (kind == "file" || kind == "folder") {
        option.kind = kind == "file" ? CameraOption::Kind::File : CameraOption::Kind::Folder;
        option.path = std::string(rest);
        if (option.path.empty()) return fail("expected " + std::string(kind) + ":PATH");
        return option;
    }
    return fail("expected virtual, virtual:SEQUENCE, device:N, file:PATH or folder:PATH");
}

}  // namespace brindle::tracking
