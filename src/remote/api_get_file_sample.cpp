/*
 * Posts one fixed example form and keeps the mapped answer as a record. GetAPIData starts the
 * routine, which suspends on the post, logs the answer with its signatures cut out and then
 * replaces `_Response`. The form builders share one list of example paths, sending either a single
 * path or the whole list as one bracketed text.
 */
#include "remote/api_get_file_sample.hpp"

#include "base/log.hpp"
#include "platform/class_registry.hpp"

namespace brindle {

namespace {

const std::vector<std::string> kExamplePaths{"vo/english_vo", "vo/japanese_vo", "story/1_fox"};

// A signed link in the answer is a credential until it expires; the log keeps its shape only.
std::string withoutSignatures(std::string text) {
    static constexpr std::string_view kMark = "signature=";
    // The search goes on just behind the mark, over the replacement text, so the same mark is not
    // found twice.
    for (auto at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + kMark.size())) {
        const auto valueStart = at + kMark.size();
        // A value ends at a separator, quote or whitespace, or else at the end of the text:
        // `signature=ab12&x=1` becomes `signature=<redacted>&x=1`.
        const auto valueEnd = text.find_first_of("&\"' \t\r\n", valueStart);
        text.replace(valueStart, (valueEnd == std::string::npos ? text.size() : valueEnd) - valueStart,
                     "<redacted>");
    }
    return text;
}

}  // namespace

void APIGetFileSample::describe(ClassBuilder<APIGetFileSample>& c) {
    c.method("GetAPIData", &APIGetFileSample::GetAPIData);
}

void APIGetFileSample::GetAPIData() {
    startRoutine(GetAPIRoutine());
}

Routine APIGetFileSample::GetAPIRoutine() {
    const WebResponse answer = co_await WebService::current().post(API_DATA, GetFormSample1());
    // Only a connection error ends the routine here, leaving the earlier record as it was; an
    // answer of another kind is logged and mapped.
    if (answer.result == WebResultKind::ConnectionError) {
        logInfo("Request Error");
        co_return;
    }
    logInfo("Response " + withoutSignatures(answer.text()));
    _Response = responseFromJson(answer.text());
}

WebForm APIGetFileSample::GetFormSample1() {
    return {{"app", "BrindleAR"}, {"version", "V1"}, {"device", "Android"}, {"filepath", kExamplePaths[0]}};
}

WebForm APIGetFileSample::GetFormSample2() {
    return {{"app", "BrindleAR"},
            {"version", "V1"},
            {"device", "Android"},
            {"filepath", FormatingMultipleInput(kExamplePaths)}};
}

WebForm APIGetFileSample::GetFormSample3() {
    return {{"app", "BrindleColoring"}, {"version", "V1"}, {"filepath", kExamplePaths[2]}};
}

WebForm APIGetFileSample::GetFormSample4() {
    return {
        {"app", "BrindleColoring"}, {"version", "V1"}, {"filepath", FormatingMultipleInput(kExamplePaths)}};
}

std::string APIGetFileSample::FormatingMultipleInput(const std::vector<std::string>& paths) {
    std::string text = "[";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        text += '"' + paths[i] + '"';
        // No separator follows the last path, and an empty list gives `[]`.
        if (i + 1 < paths.size()) text += ", ";
    }
    return text + "]";
}

}  // namespace brindle
