#pragma once
// Resource managers (bytes by name and type, both compared without regard to ASCII case)
// and the image cache.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <qelcore/utility/Module.h>
#include <qelui/glyphon/Glyphon.h>
#include <qelui/svg/ICSSData.h>

namespace qelui::utility {

class ResourceManager {
public:
    ResourceManager() = default;
    virtual ~ResourceManager() = default;

    // The bytes of the resource; false (and out untouched) when there is none.
    virtual bool GetBinary(const std::wstring& name, const std::wstring& type, std::vector<unsigned char>& out) const;
    virtual bool HasBinary(const std::wstring& name, const std::wstring& type) const;
    // Recorded; the headless platform has no cursor.
    virtual void SetCursor(int code, int mode) const;

    // Adds or replaces a resource.
    void AddBinary(const std::wstring& name, const std::wstring& type, std::vector<unsigned char> bytes);

private:
    std::map<std::pair<std::wstring, std::wstring>, std::vector<unsigned char>> resources_;  // folded type, name
};

// The resources registered for a module.
class OS_ResourceManager : public ResourceManager {
public:
    explicit OS_ResourceManager(HMODULE module) : module_(module) {}
    bool GetBinary(const std::wstring& name, const std::wstring& type, std::vector<unsigned char>& out) const override;
    bool HasBinary(const std::wstring& name, const std::wstring& type) const override;
    HMODULE GetModule() const { return module_; }

private:
    HMODULE module_;
};

// The resource type of an image file type: 0 "jpg", 1 "png", 2 "svg".
std::wstring ImageResourceType(int fileType);
// The file type named by the name's extension (three letters, any case): png 1, jpg 0, svg 2; else 1.
// With typelessName, it receives the name without a recognised extension.
int GetFileTypeFromImageName(const std::string& name, std::string* typelessName = nullptr);
// The resource image name of a raw icon name. The headless toolkit has no icon-name table:
// the name itself.
std::string GetResourceImageNameFromRawImageNameSimple(const std::string& name, const ResourceManager* resources,
                                                       bool dark);

// Decoded images cached by supplier, name and file type.
class GlyphonImageResourceCache {
public:
    // With bytes: decodes them and caches the image under the name (null and a diagnostic when
    // they do not decode). Without bytes: the cached image or null. Filling the cache does not
    // change what the cache answers, so a cache handed on as const still loads.
    glyphon::ImageP GetImage(const std::vector<unsigned char>* bytes, const glyphon::SupplierInterface* supplier,
                             const std::string& name, int type, int scale, const char* text,
                             const svg::ICSSDataP& css) const;
    // From the resource manager: the resource of the name and the type's resource type.
    glyphon::ImageP GetImage(const ResourceManager* resources, const glyphon::SupplierInterface* supplier,
                             const std::string& name, int type, const svg::ICSSDataP& css, bool cache) const;
    glyphon::ImageP FindImage(const glyphon::SupplierInterface* supplier, const std::string& name, int type,
                              const char* text) const;
    // Vector icons are not handled headlessly: false, the name unchanged.
    bool CheckForSVGIconFile(std::string& name, const ResourceManager* resources, const svg::ICSSDataP& css) const;
    bool HasResourceImage(const ResourceManager* resources, const std::string& name, int type) const;
    std::size_t Size() const { return images_.size(); }

private:
    mutable std::map<std::tuple<const glyphon::SupplierInterface*, std::string, int>, glyphon::ImageP> images_;
};

}  // namespace qelui::utility
