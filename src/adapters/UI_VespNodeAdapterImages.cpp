// Images of the adapters (state names, dark variants, icon styles; the view's image cache,
// files under the resource directory, the resource manager, the node manager) and the
// reading of resource texts.

#include <qelmorrinvesp/UI_VespNodeAdapterBase.h>

#include <qelmorrinvesp/DebugAssert.h>

#include <brantel/string.hpp>

#include <qelcore/filesupport/Files.h>
#include <qelcore/string/Conversions.h>
#include <qelui/skins/Skins.h>
#include <qelui/ui/Theme.h>
#include <qelui/ui/UI_NodeManager.h>
#include <qelui/utility/ResourceManager.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <vector>

namespace qelmorrinvesp {

namespace {

constexpr int kIconTypeDark = 2;
constexpr int kFileTypeJpg = 0, kFileTypePng = 1, kFileTypeSvg = 2;
constexpr std::size_t kReadBlock = 65536;

// The image file type of a name by its extension: png, jpg or svg in any case; else png.
const struct {
    const char* extension;
    int type;
} file_types[] = {{"png", kFileTypePng}, {"jpg", kFileTypeJpg}, {"svg", kFileTypeSvg}};

// Only extensions of exactly three characters are compared. "lock.SVG" gives svg, while
// "photo.jpeg" has four characters and falls back to png, as does a name without a dot.
int file_type_of(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot - 1 != 3) return kFileTypePng;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& row : file_types)
        if (extension == row.extension) return row.type;
    return kFileTypePng;
}

// A missing node manager or settings manager counts as the setting being off, and GetImage then
// takes the type from the extension.
bool resolve_icon_name_from_type() {
    const qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::GetConst(false);
    const qelui::ui::CustomSettingsManager* settings = manager ? manager->GetCustomSettingsManager() : nullptr;
    return settings && settings->GetBool(qelui::ui::RESOLVE_ICON_NAME_FROM_TYPE, false);
}

bool vector_icons_available() {
    const qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::GetConst(false);
    return manager && manager->HasSVGHandler() && qelui::skins::core::GetSkinSetSupportsSVG();
}

// Names with these beginnings are never turned into vector icon names.
const char* const styled_prefixes[] = {"KV_", "S_", "P_", "."};

// rfind with position 0 can match only at the beginning, so "S_Arrow" is refused while "ArrowS_"
// is accepted.
bool is_unstyled_icon_name(const std::string& name) {
    return std::none_of(std::begin(styled_prefixes), std::end(styled_prefixes),
                        [&](const char* prefix) { return name.rfind(prefix, 0) == 0; });
}

// Builds the key under which an image state is stored. Bit 1 is down and bit 2 is rollover, so
// flags 3 with dark give "dark_down_rollover". Other bits are ignored.
std::string state_name(unsigned flags, bool dark) {
    const bool down = (flags & 1u) != 0;
    const bool rollover = (flags & 2u) != 0;
    const char* state = down && rollover ? "down_rollover" : down ? "down" : rollover ? "rollover" : "normal";
    return (dark ? std::string("dark_") : std::string()) + state;
}

// Whether a resource name stays inside the folder it is read from: no root or drive, and
// no ".." step that climbs above the folder.
bool stays_inside(const std::string& name) {
    // The name must not be empty, because front() is undefined then. ResourceNameStaysInside
    // answers for the empty name before coming here.
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false;
    // Counts how many folders deep the name has gone. "a/../b" runs 1, 0, 1 and passes, while
    // "a/../../b" runs 1, 0, -1 and fails at the second "..". Empty parts and "." do not count.
    int depth = 0;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Both separators end a part, so a name cannot hide a step up behind the one that a
        // platform does not use.
        const std::size_t end = name.find_first_of("/\\", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

// The whole file, read untranslated in blocks; a file that cannot be opened fails.
std::string slurp(const std::filesystem::path& path) {
    std::error_code error;
    // The size only serves to reserve memory. If it cannot be found, the error code keeps this
    // from throwing and the loop below still reads the whole file.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream stream(path, std::ios::binary);
    if (!stream) throw std::runtime_error("file slurp: failed to open file");
    std::string bytes;
    if (!error) bytes.reserve(static_cast<std::size_t>(size));
    std::vector<char> block(kReadBlock);
    for (;;) {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = stream.gcount();
        bytes.append(block.data(), static_cast<std::size_t>(got));
        // A short block marks the end. A file of exactly 65536 bytes fills the first block, and
        // the second read gets 0 bytes and stops the loop.
        if (got < static_cast<std::streamsize>(block.size())) break;
    }
    return bytes;
}

} // namespace

// Does not return. ProvisionResource depends on this, since the call is its last statement and no
// value follows it. A message that cannot be localized is thrown as given.
void ThrowLocalizedRuntimeError(const std::wstring& message) {
    std::wstring text = message;
    LocalizeString(text);
    throw std::runtime_error(qelcore::string::UTF16to8(text));
}

bool ResourceNameStaysInside(const std::string& name) { return name.empty() || stays_inside(name); }

// Looks in the directory first and asks the provider second, so a file on disk takes precedence.
// An empty name gives an empty text without any search, and a name that leaves the directory
// throws before either source is tried.
brantel::string_t ProvisionResource(const std::string& name, const ResourceProvider& provider,
                                    const qelcore::filesupport::Dir& directory) {
    if (name.empty()) return brantel::string_t();
    if (!ResourceNameStaysInside(name))
        throw std::runtime_error("ProvisionResource: the resource name '" + name +
                                 "' leaves the resource directory; names are relative to it");
    if (directory.Exists()) {
        const std::filesystem::path path = std::filesystem::path(directory.FullPath()) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            const std::string bytes = slurp(path);
            // An empty file counts as not found, and the search goes on with the provider.
            if (!bytes.empty()) return brantel::string_t(bytes);
        }
    }
    if (provider) {
        const brantel::vector<unsigned char> bytes = provider(brantel::name_t(name.c_str()));
        // Taking the address of the first byte is valid only for a non-empty vector, so this test
        // has to come before the conversion.
        if (!bytes.empty())
            return brantel::string_t(reinterpret_cast<const char*>(&*bytes.begin()),
                                     reinterpret_cast<const char*>(&*bytes.begin()) + bytes.size());
    }
    ThrowLocalizedRuntimeError(L"$$$/qelmorrinvesp/ProvisionResource/NoResourceSupply=No way of finding a resource.");
}

void UI_VespNodeAdapterBase::GetImage(qelui::controls::UI_PictureSupplyMessage* message) {
    const std::string key = state_name(message->GetStateFlags(), message->GetIconType() == kIconTypeDark);
    const brantel::dictionary_t states = mImageStates;
    std::string name;
    // A state without an entry leaves the name empty. CheckImageName passes that through, GetImage
    // returns null for it, and the message gets no image.
    brantel::get_value(states, brantel::name_t(key.c_str()), name);
    // False, because the dark variant was already chosen through the "dark_" state key and must
    // not also get the "_D" file suffix.
    name = CheckImageName(message, name, false);
    const qelui::svg::ICSSDataP css = GetImageCSSData(message);
    message->SetImage(GetImage(name, css));
}

void UI_VespNodeAdapterBase::GetLabelImage(qelui::controls::UI_PictureSupplyMessage* message) {
    // For an image label the label text is the image name. It has no dark state key, so the dark
    // variant is found through the file name.
    std::string name = CheckImageName(message, qelcore::string::UTF16to8(mLabelString), true);
    const qelui::svg::ICSSDataP css = GetImageCSSData(message);
    message->SetImage(GetImage(name, css));
}

qelui::svg::ICSSDataP UI_VespNodeAdapterBase::GetImageCSSData(qelui::controls::UI_PictureSupplyMessage* message) {
    // Style data is looked up only when vector icons are available and there is a resource
    // manager. In other cases the image is requested without it.
    if (!mResourceManager || !vector_icons_available()) return nullptr;
    const qelui::controls::UI_ControlView* control = qelui::controls::UI_ConstControlMessage::GetControl(message);
    return control ? control->GetIconData() : nullptr;
}

// Turns a requested name into the one to load. Plain names become vector icon names when those are
// available, and otherwise a .png name may get its dark variant. Names with a styled beginning
// skip the first step but can still take the second.
std::string UI_VespNodeAdapterBase::CheckImageName(qelui::controls::UI_PictureSupplyMessage* message,
                                                   const std::string& name, bool darkFileVariant) {
    if (name.empty()) return name;
    if (vector_icons_available() && is_unstyled_icon_name(name)) {
        if (!mResourceManager) {
            detail::ReportAssertion("qelmorrinvesp::UI_VespNodeAdapterBase::CheckImageName", __FILE__, __LINE__,
                                    "mResourceManager != 0");
            return name;
        }
        return message->GetIconStylePrefix() + message->GetSVGResourceName(mResourceManager, name) + ".svg";
    }
    if (qelui::ui::GetIconType() == kIconTypeDark && darkFileVariant && name.find(".png") != std::string::npos) {
        std::string dark = name;
        // Inserted before the last dot, so "lock.png" becomes "lock_D.png".
        dark.insert(dark.rfind('.'), "_D");
        return dark;
    }
    return name;
}

// Tries the sources in a fixed order: the cache, a file under the resource directory, the resource
// manager and at last the node manager. The first three need mImageCache. Null means that no
// source had the image.
qelui::glyphon::ImageInterface* UI_VespNodeAdapterBase::GetImage(const std::string& requested,
                                                                 qelui::svg::ICSSDataP css) {
    if (requested.empty()) return nullptr;
    std::string name = requested;
    int type = kFileTypePng;
    if (resolve_icon_name_from_type()) {
        std::string typeless;
        type = qelui::utility::GetFileTypeFromImageName(
            qelui::utility::GetResourceImageNameFromRawImageNameSimple(name, mResourceManager, false), &typeless);
        // From here on the name carries no type, and the type goes to the lookups separately.
        name = typeless;
    } else {
        type = file_type_of(name);
    }
    if (mImageCache) {
        if (qelui::glyphon::ImageP image = mImageCache->GetImage(nullptr, mDrawSupplier, name, type, 1, nullptr, css))
            return image.get();
        std::string path = name;
        // ResolveResourcePath splits at backslashes only, so forward slashes have to be changed
        // first. The name itself keeps them for the later lookups.
        std::replace(path.begin(), path.end(), '/', '\\');
        if (std::unique_ptr<qelcore::filesupport::File> file = ResolveResourcePath(qelcore::string::UTF8to16(path));
            file && file->Exists()) {
            if (std::unique_ptr<qelcore::filesupport::IPlatformByteStream> stream = OpenByteStream(*file)) {
                const std::uint64_t length = stream->Length();
                // Lengths beyond 32 bits are refused before the buffer is allocated.
                if (length > std::numeric_limits<std::uint32_t>::max())
                    throw std::overflow_error("bad numeric conversion: positive overflow");
                if (length > 0) {
                    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
                    // Shrinks the buffer to what was really read, so a short read does not pass
                    // trailing zero bytes on as image data.
                    bytes.resize(static_cast<std::size_t>(stream->ReadBlock(0, bytes.data(), length)));
                    if (qelui::glyphon::ImageP image =
                            mImageCache->GetImage(&bytes, mDrawSupplier, name, type, 1, nullptr, css))
                        return image.get();
                }
            }
        }
        if (mResourceManager) {
            if (qelui::glyphon::ImageP image = mImageCache->FindImage(mDrawSupplier, name, type, nullptr))
                return image.get();
            if (type == kFileTypeSvg) {
                // Works on a copy, so that a failed check cannot leave a changed name behind. A
                // successful one also changes the name that the node manager is asked for below.
                std::string rewritten = name;
                if (mImageCache->CheckForSVGIconFile(rewritten, mResourceManager, css)) name = rewritten;
            }
            if (mImageCache->HasResourceImage(mResourceManager, name, type)) {
                if (qelui::glyphon::ImageP image =
                        mImageCache->GetImage(mResourceManager, mDrawSupplier, name, type, css, true))
                    return image.get();
            }
        }
    }
    // Also reached without an image cache, in which case it is the only source.
    const qelui::ui::UI_NodeManager* manager = qelui::ui::UI_NodeManager::GetConst(false);
    return manager ? manager->GetImage(mDrawSupplier, name, type, css).get() : nullptr;
}

// Walks down folder by folder, so "icons\small\a.png" opens icons, then small, and returns the
// file a.png in it. A missing folder or no resource directory gives null. The file itself is not
// tested here, and GetImage does that.
std::unique_ptr<qelcore::filesupport::File> UI_VespNodeAdapterBase::ResolveResourcePath(const std::wstring& path) {
    if (!mResourceDirectory) return nullptr;
    qelcore::filesupport::Dir directory = *mResourceDirectory;
    std::size_t start = 0;
    for (std::size_t end = path.find(L'\\'); end != std::wstring::npos; end = path.find(L'\\', start)) {
        const std::wstring part = path.substr(start, end - start);
        directory = part == L".." ? directory.Parent() : directory.SubDir(part);
        if (!directory.Exists()) return nullptr;
        start = end + 1;
    }
    return std::make_unique<qelcore::filesupport::File>(directory, path.substr(start));
}

} // namespace qelmorrinvesp
