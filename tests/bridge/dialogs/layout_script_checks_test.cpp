// The number a layout script's identifiers are prefixed with: a whole number, saturated at
// the ends of the integer range, 0 for a value that is no number at all.

#include "dialog_fixture.hpp"

#include <qelmorrinvesp/UI_VespManager.h>

#include <cstring>
#include <sstream>

namespace dialog_test {
namespace {

using namespace qelmorrinvesp;

// A facade whose host serves one small layout text under the name "panel".
class PanelHost : public UI_Vesp {
public:
    using UI_Vesp::UI_Vesp;
    std::shared_ptr<char[]> GetLayoutStream(const std::wstring& identifier) override {
        if (identifier != L"panel") return nullptr;
        const char* const text = "layout p { view row() { leaf(identifier: 'x', width: 10, height: 10, leaf: true); } }";
        std::shared_ptr<char[]> copy(new char[std::strlen(text) + 1]);
        std::strcpy(copy.get(), text);
        return copy;
    }
};

class LayoutScriptChecks : public DialogFixture {
protected:
    void TearDown() override {
        UI_VespManager::TerminateInstance();
        root_.reset();
        host_.reset();
        DialogFixture::TearDown();
    }
    void Build(const std::string& layoutId) {
        if (root_) {
            Manager().ReleaseVespResources(L"scripted");
            root_.reset();
        }
        if (!host_) {
            host_ = std::make_unique<PanelHost>(supplier.get());
            host_->SetIdentifier(L"scripted");
            host_->SetClientWidgetAdpaterFactory(HostFactory(hosts, recorder));
        }
        std::istringstream stream("layout l { view dialog(identifier: 'dlg') { layout_script(identifier: 'panel',"
                                  " layoutId: " + layoutId + "); } }");
        root_.reset(host_->ParseVespScript(stream, nullptr, nullptr));
    }
    bool Has(const std::wstring& control) { return Manager().GetControl(L"scripted", control, false) != nullptr; }

private:
    std::unique_ptr<PanelHost> host_;
    std::unique_ptr<UI_QELVespRoot> root_;
};

TEST_F(LayoutScriptChecks, TheIdentifierNumberIsAWholeNumberWithinTheIntegerRange) {
    const struct {
        const char* layoutId;
        const wchar_t* control;
    } cases[] = {
        {"3.9", L"panel3_x"},
        {"-3.9", L"panel-3_x"},
        {"99999999999", L"panel2147483647_x"},
        {"-99999999999", L"panel-2147483648_x"},
        {"0 / 0", L"panel0_x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layoutId);
        Build(c.layoutId);
        EXPECT_TRUE(Has(c.control));
    }
}

} // namespace
} // namespace dialog_test
