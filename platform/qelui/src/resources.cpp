// Resource managers and the image cache.
#include <qelui/utility/ResourceManager.h>

#include <algorithm>
#include <array>

#include <qelcore/string/Conversions.h>

#include "qelui_standin.h"

namespace qelui {
namespace {
// Storing and looking up both pass through this folding, so "Logo" and "LOGO" reach the same
// entry. A key built without it would miss.
std::wstring folded(const std::wstring& text) { return qelcore::string::ToUpperCase(text); }
// The text after the last dot, in lower case: "Icon.PNG" gives "png". A name without a dot, or one
// that ends in a dot, gives an empty string.
std::string lowerExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = name.substr(dot + 1);
    // Just the ASCII letters change, whatever the locale, so the bytes of a multi-byte UTF-8
    // character pass through untouched.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return ext;
}

// An image resource is looked up under its name, then under the name without its extension.
std::array<std::wstring, 2> imageResourceNames(const std::string& name) {
    const std::wstring wide = qelcore::string::UTF8to16(name);
    // With no dot, rfind gives npos and min turns it into the full length, so both entries are the
    // same name. "a.b.png" gives "a.b.png" and then "a.b".
    return {wide, wide.substr(0, std::min(wide.size(), wide.rfind(L'.')))};
}

// The image the bytes decode to, or null and a diagnostic.
glyphon::ImageP decoded(const std::vector<unsigned char>& bytes, const std::string& name, int type) {
    int width = 0, height = 0;
    if (!glyphon::DecodeImageSize(bytes, width, height)) {
        standin::Diagnose("image " + name + ": bytes do not decode");
        return nullptr;
    }
    // Only the size is worked out here. The image receives the encoded bytes as they came, with
    // the caller's type number.
    return glyphon::ImageP(new glyphon::ImageInterface(name, type, width, height, bytes));
}
}  // namespace

namespace utility {

// Copies the bytes into out on a hit and leaves out untouched on a miss. The key is type first,
// then name, and has to match the order AddBinary uses.
bool ResourceManager::GetBinary(const std::wstring& name, const std::wstring& type,
                                std::vector<unsigned char>& out) const {
    auto it = resources_.find({folded(type), folded(name)});
    if (it == resources_.end()) return false;
    out = it->second;
    return true;
}

bool ResourceManager::HasBinary(const std::wstring& name, const std::wstring& type) const {
    return resources_.count({folded(type), folded(name)}) != 0;
}

namespace {
// One log for every manager, built on first use. It grows with each SetCursor until TakeCursorLog
// empties it.
std::vector<std::pair<int, int>>& cursorLog() {
    static std::vector<std::pair<int, int>> log;
    return log;
}
}  // namespace

void ResourceManager::SetCursor(int code, int mode) const { cursorLog().emplace_back(code, mode); }

// Adding under a name and type already present, in whatever case, replaces the earlier bytes.
void ResourceManager::AddBinary(const std::wstring& name, const std::wstring& type, std::vector<unsigned char> bytes) {
    resources_[{folded(type), folded(name)}] = std::move(bytes);
}

// Reads from the module and not from resources_, so entries added with AddBinary are not found
// through this override. Name and type go to the module as UTF-8.
bool OS_ResourceManager::GetBinary(const std::wstring& name, const std::wstring& type,
                                   std::vector<unsigned char>& out) const {
    return qelcore::utility::GetBinaryFromModule(module_, qelcore::string::UTF16to8(name),
                                                 qelcore::string::UTF16to8(type), out);
}

// Existence is tested by loading the resource and dropping the bytes, so this costs as much as
// GetBinary. A caller that needs the bytes anyway should call that directly.
bool OS_ResourceManager::HasBinary(const std::wstring& name, const std::wstring& type) const {
    std::vector<unsigned char> bytes;
    return GetBinary(name, type, bytes);
}

// Numbers other than 0 and 2 fall to png, in step with GetFileTypeFromImageName, which answers 1
// for whatever it does not recognise.
std::wstring ImageResourceType(int fileType) { return fileType == 0 ? L"jpg" : fileType == 2 ? L"svg" : L"png"; }

int GetFileTypeFromImageName(const std::string& name, std::string* typelessName) {
    const std::string ext = lowerExtension(name);
    const bool known = ext == "jpg" || ext == "png" || ext == "svg";
    // Each known extension has three letters, so the dot and extension are four characters:
    // "photo.JPG" gives "photo" and type 0. "photo.gif" keeps its whole name and gets type 1. An
    // extension of another length would need a different cut.
    if (typelessName) *typelessName = known ? name.substr(0, name.size() - 4) : name;
    return ext == "jpg" ? 0 : ext == "svg" ? 2 : 1;
}

std::string GetResourceImageNameFromRawImageNameSimple(const std::string& name, const ResourceManager*, bool) {
    return name;
}

// Null bytes make this a pure cache lookup. Otherwise the decoded image replaces the entry for the
// same supplier, name and type, while bytes that do not decode leave an earlier entry in place.
glyphon::ImageP GlyphonImageResourceCache::GetImage(const std::vector<unsigned char>* bytes,
                                                    const glyphon::SupplierInterface* supplier,
                                                    const std::string& name, int type, int, const char*,
                                                    const svg::ICSSDataP&) const {
    if (!bytes) return FindImage(supplier, name, type, nullptr);
    glyphon::ImageP image = decoded(*bytes, name, type);
    if (image) images_[std::make_tuple(supplier, name, type)] = image;
    return image;
}

// The resource is looked up under the name, then under the name without its extension,
// with the type's resource type.
glyphon::ImageP GlyphonImageResourceCache::GetImage(const ResourceManager* resources,
                                                    const glyphon::SupplierInterface* supplier,
                                                    const std::string& name, int type, const svg::ICSSDataP& css,
                                                    bool cache) const {
    if (!resources) return nullptr;
    // The cache is asked before any resource is loaded, even when the caller passes cache as
    // false. That flag decides only whether a newly loaded image is stored.
    if (auto cached = FindImage(supplier, name, type, nullptr)) return cached;
    std::vector<unsigned char> bytes;
    const auto names = imageResourceNames(name);
    // The search stops at the first name that loads, leaving its bytes in the buffer, so a
    // resource under the full name hides one under the shortened name.
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::wstring& n) { return resources->GetBinary(n, ImageResourceType(type), bytes); }))
        return nullptr;
    return cache ? GetImage(&bytes, supplier, name, type, 1, nullptr, css) : decoded(bytes, name, type);
}

// The name is compared as given, without the folding used for resources, so "Icon" and "icon" are
// separate cache entries even when they load the same resource.
glyphon::ImageP GlyphonImageResourceCache::FindImage(const glyphon::SupplierInterface* supplier,
                                                     const std::string& name, int type, const char*) const {
    auto it = images_.find(std::make_tuple(supplier, name, type));
    return it == images_.end() ? nullptr : it->second;
}

bool GlyphonImageResourceCache::CheckForSVGIconFile(std::string&, const ResourceManager*,
                                                    const svg::ICSSDataP&) const {
    return false;
}

// Tries the same names and resource type as GetImage but decodes nothing, so true means the bytes
// exist, not that GetImage will return an image.
bool GlyphonImageResourceCache::HasResourceImage(const ResourceManager* resources, const std::string& name,
                                                 int type) const {
    if (!resources) return false;
    const auto names = imageResourceNames(name);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::wstring& n) { return resources->HasBinary(n, ImageResourceType(type)); });
}

}  // namespace utility
}  // namespace qelui

namespace qelui::standin {
// Hands over the log and leaves it empty, so each entry is reported once.
std::vector<std::pair<int, int>> TakeCursorLog() { return std::exchange(utility::cursorLog(), {}); }
}  // namespace qelui::standin
