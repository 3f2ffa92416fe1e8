/*
 * Opens bundles from a URL, a file or bytes and wraps the archive in an OpenedBundle. All three
 * ways end in Context::adopt(), which turns a reader error into an Error. Files and bytes are
 * answered at once, a download from its completion callback. The context is shared with that
 * callback, which can therefore run after the service is gone.
 */
#include "desktop/bindings/bundle_service/desktop_bundle_service.hpp"

#include "desktop/bindings/bundle_service/opened_bundle.hpp"
#include "platform/web.hpp"

namespace brindle {

DesktopBundleService::DesktopBundleService(AssetDatabase& assets, const ClassRegistry& classes,
                                           bundle::BundleLimits limits)
    : context_(std::make_shared<const Context>(Context{assets, classes, limits})) {}

BundleOpenResult DesktopBundleService::Context::adopt(
    Result<bundle::Bundle, bundle::BundleError> opened) const {
    // On success the archive is moved into the OpenedBundle, which owns it from then on.
    if (!opened) return Error{opened.error().describe()};
    return std::make_shared<OpenedBundle>(std::move(opened).value(), classes, assets);
}

Async<BundleOpenResult> DesktopBundleService::openUrl(const std::string& url,
                                                      std::chrono::milliseconds timeLimit) {
    Async<BundleOpenResult> answer;
    WebOperation download = WebService::current().get(url, timeLimit);
    // The callback completes its own copy of the answer, which stands for the same pending result
    // as the returned one. It captures context_ by value and not `this`.
    download.onDone([answer, context = context_, label = urlForLog(url)](const WebResponse& response) {
        if (!response.isSuccess()) {
            answer.complete(Error{"bundle '" + label + "' cannot be downloaded (" +
                                  std::string(webResultKindName(response.result)) + "): " + response.error});
            return;
        }
        answer.complete(context->adopt(bundle::Bundle::openBytes(response.bytes, label, context->limits)));
    });
    return answer;
}

Async<BundleOpenResult> DesktopBundleService::openFile(const std::string& path) {
    return Async<BundleOpenResult>::ready(context_->adopt(bundle::Bundle::openFile(path, context_->limits)));
}

Async<BundleOpenResult> DesktopBundleService::openBytes(std::vector<std::uint8_t> bytes,
                                                        const std::string& label) {
    return Async<BundleOpenResult>::ready(
        context_->adopt(bundle::Bundle::openBytes(bytes, label, context_->limits)));
}

}  // namespace brindle
