// Stand-ins for the bundle service in the language tests: stored packs are opened by file name.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ar_cards/clip_holders.hpp"
#include "language_scene.hpp"
#include "platform/bundles.hpp"
#include "platform/file_system.hpp"

namespace brindle::testing {

// A stored pack of `records` voice records: each Title and Desc clip is named after the pack.
class FakePack final : public ContentBundle {
  public:
    FakePack(std::string name, int records, std::set<int> untitled = {})
        : name_(std::move(name)), records_(records), untitled_(std::move(untitled)) {}
    const std::string& name() const override { return name_; }
    std::vector<std::string> objectNames() const override { return {name_}; }
    bool isLoaded() const override { return loaded_; }
    Result<GameObject*> loadObject(std::string_view objectName, Transform*) override {
        GameObject& object = GameObject::create(std::string(objectName));
        auto& data = object.addComponent<AudioClipData>();
        for (int i = 0; i < records_; ++i)
            data.VOData.push_back({"c",
                                   untitled_.count(i)
                                       ? nullptr
                                       : AudioClip::makeSilent(name_ + " title " + std::to_string(i), 1),
                                   AudioClip::makeSilent(name_ + " desc " + std::to_string(i), 2)});
        return &object;
    }
    void unload(bool) override { loaded_ = false; }

  private:
    std::string name_;
    int records_;
    std::set<int> untitled_;
    bool loaded_ = true;
};

// Opens any file that exists as a pack named like the file.
class FakePacks final : public BundleService {
  public:
    int records = LanguageScene::kCharacters;
    std::set<int> untitled;  // records without a Title clip
    std::vector<std::string> opened;
    Async<BundleOpenResult> openUrl(const std::string& url, std::chrono::milliseconds) override {
        return Async<BundleOpenResult>::ready(Error{"no URLs here: " + url});
    }
    Async<BundleOpenResult> openFile(const std::string& path) override {
        opened.push_back(path);
        if (!FileSystem::fileExists(path)) return Async<BundleOpenResult>::ready(Error{"no file " + path});
        return Async<BundleOpenResult>::ready(std::shared_ptr<ContentBundle>(
            std::make_shared<FakePack>(std::filesystem::path(path).filename().string(), records, untitled)));
    }
    Async<BundleOpenResult> openBytes(std::vector<std::uint8_t>, const std::string& label) override {
        return Async<BundleOpenResult>::ready(Error{"refused " + label});
    }
};

}  // namespace brindle::testing
