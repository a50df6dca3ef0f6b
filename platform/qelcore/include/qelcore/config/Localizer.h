#pragma once
// Localization of "$$$/path=Default text" keys.
#include <string>

#include <qelcore/filesupport/Files.h>

namespace qelcore::config {

class Localizer {
public:
    virtual ~Localizer() = default;
    // The installed localizer, else the default one.
    static Localizer& Get();
    // Installs a localizer (null goes back to the default); the folder is where it would read translations.
    static void Set(Localizer* localizer, const filesupport::Dir& folder = filesupport::Dir());

    // UTF-8 key in, wide text out; empty when there is nothing to localize.
    virtual std::wstring Localize(const char* key) const;
    virtual void Flush() {}
};

}  // namespace qelcore::config
