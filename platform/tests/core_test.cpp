// The core library's guarantees that the system relies on.
#include <fstream>

#include <gtest/gtest.h>

#include <qelcore/allocator/MemoryRecycler.h>
#include <qelcore/config/Error.h>
#include <qelcore/config/Initializer.h>
#include <qelcore/config/Localizer.h>
#include <qelcore/config/TopLevel.h>
#include <qelcore/filesupport/Files.h>
#include <qelcore/string/Conversions.h>
#include <qelcore/utility/Guid.h>
#include <qelcore/utility/ImmutableString.h>
#include <qelcore/utility/Module.h>
#include <qelcore/utility/RefCounted.h>
#include <standin/testing/PlatformTest.h>
#include <win32/api.h>

namespace {
using namespace qelcore;
using standin::testing::PlatformTest;

// The empty subclass gives the tests their suite name. Inside them plain Core means this fixture,
// which is why the platform's own testing Core is written with its full namespace.
class Core : public PlatformTest {};

TEST_F(Core, Utf8ToUtf16) {
    struct Case {
        std::string utf8;
        std::wstring utf16;
    };
    // The valid rows cover one to four bytes. E2 82 AC gives 2, 02 and 2C as payload, joined to
    // 20AC. The four-byte row is 1F600: less 10000 it is F600, whose upper ten bits 3D make D83D
    // and whose lower ten bits 200 make DE00. In the invalid rows each rejected byte becomes one
    // FFFD, so an encoded surrogate of three bytes gives three. The literals are split where a
    // following letter would be read as another hex digit.
    const Case cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"\xC3\xA9", L"\x00E9"},
        {"\xE2\x82\xAC", L"\x20AC"},
        {"\xF0\x9F\x98\x80", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}},  // one code point, two units
        {"a\xFF" "b", L"a\xFFFD" L"b"},                                     // a bad byte
        {"\xC3", L"\xFFFD"},                                               // cut short
        {"\xC0\xAF", L"\xFFFD\xFFFD"},                                      // overlong
        {"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},                            // an encoded surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(string::UTF8to16(c.utf8), c.utf16) << c.utf8;
    }
}

TEST_F(Core, Utf16ToUtf8) {
    EXPECT_EQ(string::UTF16to8(std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(string::UTF16to8(L"x\x00E9"), "x\xC3\xA9");
    // Only the lone surrogate is replaced, by the three bytes of FFFD; the letter after it is
    // kept.
    EXPECT_EQ(string::UTF16to8(std::wstring{wchar_t(0xD800), L'a'}), "\xEF\xBF\xBD" "a");  // lone high surrogate
    EXPECT_EQ(string::UTF16to8(std::wstring{wchar_t(0xDC00)}), "\xEF\xBF\xBD");
    // The literal is split before the "e", which is a hex digit and would otherwise join the
    // escape. The text mixes sequences of one, two and three bytes, so the way there and back
    // covers each of these lengths.
    const std::string mixed = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";
    EXPECT_EQ(string::UTF16to8(string::UTF8to16(mixed)), mixed);
}

// Each byte becomes one unit with the same value: C3 A9 gives two characters here, where UTF8to16
// gives the single E9.
TEST_F(Core, AsciiToUtf16WidensBytes) {
    EXPECT_EQ(string::AsciiToUTF16("vesp"), L"vesp");
    EXPECT_EQ(string::AsciiToUTF16("\xC3\xA9"), std::wstring(L"\x00C3\x00A9"));  // not read as UTF-8
}

TEST_F(Core, ImmutableStringsShareTheEmptyValue) {
    EXPECT_EQ(utility::ImmutableString().ToString(), "");
    // Comparing the two c_str results compares addresses, not text, so this holds only if an empty
    // string made by Create uses the same buffer as a default one.
    EXPECT_EQ(utility::ImmutableString::Create("").c_str(), utility::ImmutableString().c_str());
    const auto a = utility::ImmutableString::Create("qelmorrinvesp");
    const auto b = a;
    // Addresses again: a copy shares the buffer of its source.
    EXPECT_EQ(a.c_str(), b.c_str());
    // Equality goes by content, so a string built separately from a std::string still compares
    // equal.
    EXPECT_EQ(a, utility::ImmutableString::Create(std::string("qelmorrinvesp")));
    EXPECT_LT(utility::ImmutableString::Create("a"), utility::ImmutableString::Create("b"));
}

TEST_F(Core, LocalizerGivesTheDefaultText) {
    struct Case {
        const char* key;
        std::wstring text;
    };
    // The default text is what follows the first "=", so "x=y" keeps its own equals sign. Without
    // any "=" the result is empty, even for plain text that is no key at all. The default is read
    // as UTF-8: C3 BC becomes the single FC.
    const Case cases[] = {
        {"$$$/qelmorrinvesp/Dialog/OK=OK", L"OK"},
        {"$$$/a/b=x=y", L"x=y"},
        {"$$$/a/b=", L""},
        {"$$$/no/default", L""},
        {"plain text", L""},
        {"$$$/umlaut=\xC3\xBC", L"\x00FC"},
    };
    for (const auto& c : cases) EXPECT_EQ(config::Localizer::Get().Localize(c.key), c.text) << c.key;
    // A translation is registered under the bare key, without the "$$$/" in front and without the
    // default. Once present, it wins over the default given in the call.
    standin::testing::Core::AddTranslation("qelmorrinvesp/Dialog/OK", L"Gut");
    EXPECT_EQ(config::Localizer::Get().Localize("$$$/qelmorrinvesp/Dialog/OK=OK"), L"Gut");
}

TEST_F(Core, ThrowErrorRaisesTheKeysDefaultText) {
    try {
        config::ThrowError(1, "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.", 105, 21);
        FAIL() << "ThrowError returned";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid type conversion.");
        const auto* error = dynamic_cast<const config::qel_exception*>(&e);
        // Stops the test here if the cast failed, since the pointer is dereferenced below.
        ASSERT_NE(error, nullptr);
        // The last two arguments are packed into one code, the first in the upper 16 bits: 105 *
        // 65536 + 21 = 6881301.
        EXPECT_EQ(error->GetCode(), 105 * 65536 + 21);
        EXPECT_EQ(error->GetMessage().ToWString(), L"Invalid type conversion.");
        // The message is the localized text, while the dictionary keeps the raw key with its
        // default.
        EXPECT_EQ(error->GetDebugDictionary()->at(debug::kDebugErrorKey),
                  "$$$/qelcore/utility/Error/InvalidTypeConversion=Invalid type conversion.");
        const config::qel_exception copy = *error;  // copies share the dictionary
        EXPECT_EQ(copy.GetDebugDictionary(), error->GetDebugDictionary());
        EXPECT_STREQ(copy.what(), "Invalid type conversion.");
    }
}

TEST_F(Core, ThrowErrorReplacesMarkers) {
    try {
        // The values after the flag fill the markers in order: ^1 is -3, ^2 is 7, ^3 is 0.5 and ^4
        // is w. The flag itself takes no marker, and a marker may be used twice, as ^1 is.
        config::ThrowError(1, "$$$/x=^1 of ^2 (^3) ^4^1", 1, 2, true, std::int64_t{-3}, std::uint64_t{7}, 0.5,
                           std::wstring(L"w"));
        FAIL();
    } catch (const config::qel_exception& e) {
        EXPECT_STREQ(e.what(), "-3 of 7 (0.5) w-3");
    }
}

// Notes the key and the flag of the last error, then throws its own exception or, with "returns"
// set, comes back to the caller, so both ways out of a manager can be tried.
struct RecordingErrorManager : config::ErrorManager {
    bool returns = false;
    std::string key;
    bool flag = false;
    void RaiseError(int, const char* message, std::uint32_t, std::int32_t, bool f,
                    const config::ReplacementValues&) override {
        // Recorded before the throw, so the test can read both fields after catching. The string
        // member takes a copy of the characters.
        key = message;
        flag = f;
        if (!returns) throw std::runtime_error("raised by the manager");
    }
};

TEST_F(Core, ThrowErrorGoesToTheInstalledManager) {
    RecordingErrorManager manager;
    // The manager is installed by address and lives on this test's stack, so it has to be taken
    // out again before the test ends.
    config::ErrorManager::Set(&manager);
    // The manager's own exception reaches the caller unchanged.
    EXPECT_THROW(config::ThrowError(1, "$$$/k=K", 105, 20, true), std::runtime_error);
    EXPECT_EQ(manager.key, "$$$/k=K");
    EXPECT_TRUE(manager.flag);

    manager.returns = true;  // a manager that returns still ends in the default error
    EXPECT_THROW(config::ThrowError(1, "$$$/k=K", 105, 20), config::qel_exception);
    // The manager's return is reported as one diagnostic, besides the exception.
    EXPECT_EQ(standin::testing::TakeDiagnostics().size(), 1u);
    config::ErrorManager::Set(nullptr);
}

TEST_F(Core, AssertionLogHoldsTheReport) {
    auto dictionary = debug::CreateDebugDictionary("qelmorrinvesp::UI_VespDialog::SetQELVespRoot", "dialog.cpp", 42);
    (*dictionary)[debug::kDebugExpression] = "m_vespRootP0 == 0";
    (*dictionary)[debug::kDebugMessage] = "Root should not be set more than once.";
    const auto trace = debug::GenerateStackTrace(debug::GetDefaultCallstackDepth());
    // False means that the caller should not break; the assertion is logged for the test to
    // collect.
    EXPECT_FALSE(debug::BreakAfterAssertDialog(dictionary, trace));
    EXPECT_FALSE(debug::IsDebuggerAttached());

    const auto entries = standin::testing::TakeAssertions();
    // The entries are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].function, "qelmorrinvesp::UI_VespDialog::SetQELVespRoot");
    EXPECT_EQ(entries[0].file, "dialog.cpp");
    EXPECT_EQ(entries[0].line, 42);
    EXPECT_EQ(entries[0].expression, "m_vespRootP0 == 0");
    EXPECT_EQ(entries[0].message, "Root should not be set more than once.");
    // Taking the entries also empties the log.
    EXPECT_TRUE(standin::testing::TakeAssertions().empty());
}

TEST_F(Core, TopLevelExecutionSwallowsAndLogsFailures) {
    int ran = 0;
    EXPECT_TRUE(config::ExecuteTopLevelFunction([&] { ++ran; }));
    EXPECT_FALSE(config::ExecuteTopLevelFunction([] { throw std::logic_error("bad state"); }));
    // A thrown int is no std::exception and has no text of its own, so it is logged as "unknown
    // exception".
    EXPECT_FALSE(config::ExecuteTopLevelFunction([] { throw 3; }));
    EXPECT_EQ(ran, 1);
    // Failures are kept in the order they happened, and the successful call leaves none.
    EXPECT_EQ(standin::testing::TakeTopLevelFailures(), (std::vector<std::string>{"bad state", "unknown exception"}));
}

TEST_F(Core, LumaFirstIsSettable) {
    EXPECT_FALSE(config::IsLumaFirst());
    standin::testing::Core::SetLumaFirst(true);
    EXPECT_TRUE(config::IsLumaFirst());
}

TEST_F(Core, GuidsAreUniqueAndRepeatable) {
    const auto first = utility::Guid::CreateUnique().AsString();
    const auto second = utility::Guid::CreateUnique().AsString();
    // The identifiers come from a counter: the first one after a reset has 1 in both its first and
    // its last group.
    EXPECT_EQ(first, L"{00000001-0000-4000-8000-000000000001}");
    EXPECT_NE(first, second);
    // The reset restarts that counter, so the next identifier equals the first one again and not a
    // third value.
    standin::testing::Reset();
    EXPECT_EQ(utility::Guid::CreateUnique().AsString(), first);
}

TEST_F(Core, ModuleHandles) {
    const HMODULE self = utility::OS_GetCurrentModule();
    ASSERT_NE(self, nullptr);
    // A null name asks Windows for the handle of the running executable.
    EXPECT_EQ(self, GetModuleHandleW(nullptr));  // this test is the executable
    HMODULE fromAddress = nullptr;
    // With this flag the name parameter is read as an address inside the wanted module, hence the
    // cast of a core library function.
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                   reinterpret_cast<LPCWSTR>(&string::UTF8to16), &fromAddress));
    EXPECT_NE(fromAddress, self);  // the core library is a module of its own
}

TEST_F(Core, ModuleResourcesIgnoreCase) {
    // The zero byte and the CR LF pair would be lost or changed if the data were handled as a C
    // string or as text; the size is passed separately for the same reason.
    static const unsigned char layout[] = {'l', 'a', 'y', 0, '\r', '\n'};
    const utility::ModuleResource table[] = {{"VESP", "VISUALSHORTCUTSDIALOG.MORRIN", layout, sizeof layout}};
    const HMODULE module = utility::OS_GetCurrentModule();
    utility::RegisterModuleResources(module, table, 1);

    std::vector<unsigned char> bytes;
    // The table is registered in capitals and asked for in mixed case. The order differs too: a
    // table entry has the type first, the lookup has the name first.
    EXPECT_TRUE(utility::GetBinaryFromModule(module, "VisualShortcutsDialog.morrin", "vesp", bytes));
    EXPECT_EQ(bytes, std::vector<unsigned char>(std::begin(layout), std::end(layout)));  // kept exactly
    // Filled in advance, so that a failed lookup which cleared or replaced the vector would show.
    std::vector<unsigned char> untouched{1};
    EXPECT_FALSE(utility::GetBinaryFromModule(module, "missing", "vesp", untouched));
    EXPECT_FALSE(utility::GetBinaryFromModule(nullptr, "VisualShortcutsDialog.morrin", "vesp", untouched));
    EXPECT_EQ(untouched, std::vector<unsigned char>{1});
}

TEST_F(Core, FoldersAndFiles) {
    const filesupport::Dir root(TempDir());
    // Constructing a folder object only names the path; nothing is on the disk until Create.
    const filesupport::Dir sub(root, L"presets");
    EXPECT_FALSE(sub.Exists());
    sub.Create();
    EXPECT_TRUE(sub.Exists());
    EXPECT_EQ(sub.Parent().FullPath(), root.FullPath());
    EXPECT_EQ(filesupport::Dir(TempDir() / "presets" / "").FullPath(), sub.FullPath());  // no trailing separator
    // A ".." inside the path is resolved, so two spellings of one folder give the same full path.
    EXPECT_EQ(filesupport::Dir(TempDir() / "presets" / ".." / "presets").FullPath(), sub.FullPath());
    EXPECT_EQ(filesupport::Dir::GlobalPrefDir().FullPath(), filesupport::Dir(TempDir() / "prefs").FullPath());
    EXPECT_FALSE(filesupport::Dir().Exists());

    const filesupport::File file(sub, L"a.presets");
    EXPECT_FALSE(file.Exists());
    // Opening a missing file gives a null stream and does not throw.
    EXPECT_EQ(filesupport::OpenByteStream(file), nullptr);
    // The temporary stream is closed at the end of this statement, so the ten bytes are in the
    // file before it is opened for reading.
    std::ofstream(file.Path(), std::ios::binary) << "0123456789";
    EXPECT_TRUE(file.Exists());
    auto stream = filesupport::OpenByteStream(file);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Length(), 10u);
    char buffer[8] = {};
    // Eight bytes are asked for at offset 6, but only four of the ten are left. The read is
    // shortened and returns the number it got.
    EXPECT_EQ(stream->ReadBlock(6, buffer, 8), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
}

TEST_F(Core, InitializersRunInDependencyOrder) {
    std::vector<std::string> log;
    auto init = [&](const char* name) {
        // The name is captured by value because the returned function outlives this call; the log
        // is shared by reference.
        return [&log, name] {
            log.push_back(std::string("init ") + name);
            return true;
        };
    };
    auto term = [&](const char* name) { return [&log, name] { log.push_back(std::string("term ") + name); }; };
    config::DependencyNamePacket none{};
    config::DependencyNamePacket onBase{};
    // The dependency is in the fourth slot with the earlier ones empty, so a search that stopped
    // at the first empty slot would miss it.
    onBase[3] = "test::base";
    {
        // The dependent one is registered first, so running in order of registration would give
        // the wrong result.
        config::InitializerRegistrar user("test::user", 2u, init("user"), term("user"), {}, onBase);
        config::InitializerRegistrar base("test::base", 2u, init("base"), term("base"), {}, none);
        standin::testing::Core::RunInitializers();
        EXPECT_EQ(standin::testing::Core::InitializerOrder(), (std::vector<std::string>{"test::base", "test::user"}));
        standin::testing::Core::TerminateInitializers();
    }
    // Termination runs in the reverse order, so the user can still rely on its base while it shuts
    // down. Compared after the registrars are gone, the log also shows that their end adds no
    // further call.
    EXPECT_EQ(log, (std::vector<std::string>{"init base", "init user", "term user", "term base"}));
}

TEST_F(Core, CountedReferencesGoThroughAnOverriddenCount) {
    struct Tracked : utility::RefCountedObjectWithWeakPtr {
        // The counter is outside the object, so it can be read after the object has died, and it
        // can be raised from the const overrides.
        int* calls;
        explicit Tracked(int* c) : calls(c) {}
        void AddUseCount() const override {
            ++*calls;
            RefCountedObjectWithWeakPtr::AddUseCount();
        }
        void ReleaseUseCount() const override {
            ++*calls;
            RefCountedObjectWithWeakPtr::ReleaseUseCount();
        }
    };
    int calls = 0;
    utility::WeakPtr<Tracked> weak;
    {
        boost::intrusive_ptr<Tracked> object(new Tracked(&calls));
        weak = object;
        const auto copy = object;
        // The two are the object's own pointer and the copy; the weak pointer does not count.
        EXPECT_EQ(object->GetUseCount(), 2);
    }
    EXPECT_EQ(calls, 4);  // two references taken and released through the override
    EXPECT_TRUE(weak.expired());
}

TEST_F(Core, RecyclerBacksTheStlAllocator) {
    // Blocks may already be out when the test starts, so the checks are relative to this number.
    const auto before = allocator::MemoryRecycler::OutstandingBlocks();
    {
        std::vector<int, allocator::STLAllocator<int>> guides{1, 2, 3};
        // The three values need one allocation, and going out of scope gives it back.
        EXPECT_EQ(allocator::MemoryRecycler::OutstandingBlocks(), before + 1);
    }
    EXPECT_EQ(allocator::MemoryRecycler::OutstandingBlocks(), before);
}

}  // namespace
