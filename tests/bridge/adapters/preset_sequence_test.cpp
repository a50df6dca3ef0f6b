// Seeded sequences of save, delete, append, export and reload against a plain model of the
// user presets: after every step the user file and the popup hold exactly what the model
// says, so no step may lose, duplicate or pick the wrong preset. Saves the dialog refuses
// and the user then closes change nothing; additional presets that come and go around the
// user presets leave the current one current.

#include "preset_fixture.hpp"

#include <standin/testing/Testing.h>

#include <qelcore/string/Conversions.h>

#include <optional>
#include <random>

namespace bridge_test {
namespace {

namespace fs = std::filesystem;
using brantel::any_regular_t;
using brantel::array_t;
using brantel::dictionary_t;
using brantel::name_t;
namespace testing_ = standin::testing;

// Names are UTF-8 bytes. Check converts them with UTF8to16 before comparing them with the popup's
// wide strings.
struct ModelPreset {
    std::string name;
    dictionary_t values;
};
// The order of items is part of what is tested, because both the user file and the popup are
// compared in sequence. The user flag marks the category that Merge matches with any other marked
// one, whatever the two are called.
struct ModelCategory {
    std::string name;
    bool user = false;
    std::vector<ModelPreset> items;
};
using Model = std::vector<ModelCategory>;

// Converts the model entry by entry in its own order, empty categories included. The result serves
// both as the content of the files to append and as the expected content of the files read back.
array_t ToSet(const Model& model) {
    array_t set;
    for (const auto& category : model) {
        array_t items;
        for (const auto& preset : category.items) items.push_back(PresetEntry(preset.name, preset.values));
        set.push_back(CategoryEntry(category.name, items, category.user));
    }
    return set;
}

// What appending a loaded set must do, written from the rules, not from the code: a
// category goes into the first one of the same name, or into the user category when both
// are marked; a preset already there with the same values is skipped, one with other values
// is numbered; categories that match none are appended.
void Merge(Model& model, const Model& loaded) {
    for (const auto& category : loaded) {
        // The search runs anew for each loaded category, so when a file holds "Imported" twice,
        // the second finds the one the first has just added.
        auto target = std::find_if(model.begin(), model.end(), [&](const ModelCategory& c) {
            return c.name == category.name || (c.user && category.user);
        });
        if (target == model.end()) {
            // A category without a match is taken over whole, so two presets of one name inside it
            // both stay. The push_back may move the model's storage and invalidate target, which
            // is why the loop continues at once.
            model.push_back(category);
            continue;
        }
        auto find = [&](const std::string& name) {
            return std::find_if(target->items.begin(), target->items.end(),
                                [&](const ModelPreset& p) { return p.name == name; });
        };
        // From here only target->items grows, never the model itself, so target stays valid for
        // the whole loop. The iterators same and clash do not survive a push_back and are not used
        // after one.
        for (const auto& preset : category.items) {
            auto same = find(preset.name);
            if (same == target->items.end()) {
                target->items.push_back(preset);
                continue;
            }
            if (same->values == preset.values) continue;
            // With P0 {a: 1} present, loading P0 {a: 2} adds "P0 1". Loading P0 {a: 2} again finds
            // "P0 1" with equal values and adds nothing, while P0 {a: 0} passes both and becomes
            // "P0 2". The loop ends because each n tries a new name against a finite list.
            for (int n = 1;; ++n) {
                const std::string numbered = preset.name + " " + std::to_string(n);
                auto clash = find(numbered);
                if (clash == target->items.end()) {
                    target->items.push_back({numbered, preset.values});
                    break;
                }
                if (clash->values == preset.values) break;
            }
        }
    }
}

class PresetSequence : public PresetFixture {
protected:
    // A failing ASSERT leaves only this function, not the test that called it, so the caller has
    // to ask for failures itself before it goes on.
    void Check(const Model& model, const std::string& step) {
        SCOPED_TRACE(step);
        if (fs::exists(UserFile())) {
            const auto read = qelmorrinvesp::ReadPresetPath(UserFile());
            ASSERT_EQ(read.status, qelmorrinvesp::preset_read_t::status_t::set);
            EXPECT_TRUE(qelmorrinvesp::SamePresetValue(any_regular_t(read.set), any_regular_t(ToSet(model))));
        } else {
            // A missing user file is accepted only while the model is still in its starting state:
            // one category without presets. The size is asserted first because the next line
            // indexes the model.
            ASSERT_EQ(model.size(), 1u);
            EXPECT_TRUE(model[0].items.empty());
        }
        // The popup's user entries, in order, between the first user preset and the commands.
        std::vector<std::wstring> shown, expected;
        const auto items = Items();
        // Separators appear as empty strings and are skipped, so the comparison covers names and
        // their order but not the grouping. The check against items.size() keeps the index inside
        // the list even if the adapter's two indexes are off.
        for (std::size_t i = Adapter().mFirstUserPresetIndex; i < Adapter().mFirstCommandIndex && i < items.size(); ++i)
            if (!items[i].empty()) shown.push_back(items[i]);
        for (const auto& category : model)
            for (const auto& preset : category.items) expected.push_back(qelcore::string::UTF8to16(preset.name));
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(ErrorBoxes().empty());
        EXPECT_TRUE(errors.reports.empty());
    }
    // The popup position of the model's preset (category c, item i).
    int PositionOf(const Model& model, std::size_t c, std::size_t i) {
        // Each category with presets takes its items plus one separator, and an empty one takes no
        // row at all. With the first user preset at 2 and categories of 2, 0 and 3 items, item 1
        // of the third is at 2 + 3 + 0 + 1 = 6.
        int position = static_cast<int>(Adapter().mFirstUserPresetIndex);
        for (std::size_t k = 0; k != c; ++k)
            if (!model[k].items.empty()) position += static_cast<int>(model[k].items.size()) + 1;
        return position + static_cast<int>(i);
    }
};

// Each step applies one operation to the widget and the same one to the expected model, then Check
// compares the two. Operations that must not touch the user presets leave expected alone, so Check
// also proves that nothing changed.
TEST_F(PresetSequence, SaveDeleteAppendExportAndReloadKeepEveryPreset) {
    const std::string sheet =
        "sheet s { interface: a: 0; b: 0; c: 0; extra: []; output: out <== {a: a, b: b, c: c}; }";
    // The small pool makes repeated names frequent, which is what drives overwriting and
    // numbering. The accented name has a two-byte UTF-8 character, and the last one contains an
    // apostrophe.
    const char* const names[] = {"P0", "P1", "P2", "Caf\xC3\xA9", "it's"};
    const char* const categories[] = {"User Presets", "Imported", "Other"};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The standard fixes the output of mt19937 for a given seed, so the raw numbers are the
        // same with every standard library. Taking a plain remainder keeps it so, which the
        // library's distributions would not guarantee.
        std::mt19937 random(seed);
        // Gives 0 to n - 1. n must be above zero, or the remainder divides by zero.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        // Each cell is left out one time in three, so partial and even empty presets occur. The
        // few possible numbers, 0, 0.5, 1 and 2, make equal values likely, so that Merge's
        // skipping of equal presets is reached.
        auto values = [&] {
            dictionary_t v;
            for (const char* cell : {"a", "b", "c"})
                if (pick(3) != 0) v[name_t(cell)] = any_regular_t(pick(4) == 0 ? 0.5 : double(pick(3)));
            return v;
        };
        // Must come before BuildPresets, otherwise the new widget would start with the presets the
        // previous seed left behind.
        fs::remove_all(Prefs());
        // The user category is at index 0 and stays there, since no operation removes a category.
        // The save step relies on this when it writes to expected[0].
        Model expected{{"User Presets", true, {}}};
        // A user preset of the model, chosen at random (none when there is none).
        auto anyPreset = [&]() -> std::optional<std::pair<std::size_t, std::size_t>> {
            std::vector<std::pair<std::size_t, std::size_t>> all;
            for (std::size_t c = 0; c != expected.size(); ++c)
                for (std::size_t i = 0; i != expected[c].items.size(); ++i) all.push_back({c, i});
            // Returning here also keeps pick from being called with zero.
            if (all.empty()) return std::nullopt;
            return all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
        };
        BuildPresets("bind_additional: @extra", sheet);
        int exports = 0;
        for (int step = 0; step != 40; ++step) {
            const int operation = pick(7);
            std::string what;
            if (operation == 0) { // save
                const std::string name = names[pick(5)];
                std::vector<bool> ticks{pick(2) == 0, pick(2) == 0, pick(2) == 0};
                // A save without any ticked cell is one of those the dialog refuses, so a save
                // meant to succeed gets at least one tick.
                if (!ticks[0] && !ticks[1] && !ticks[2]) ticks[pick(3)] = true;
                dictionary_t cells = Values({{"a", double(pick(3))}, {"b", double(pick(3))}, {"c", 0.25 * pick(5)}});
                // This is the sheet of the fixture, not the expected presets. The cells need their
                // values before the save, because the dialog chooses only which cells go into the
                // preset.
                PresetFixture::model->set(cells);
                PresetFixture::model->update();
                // A name held by an entry of any category counts here, not just one in
                // expected[0]. Entries without a name are passed over, and the overwrite question
                // is answered only when such a name is found.
                bool exists = false;
                for (const auto& category : Adapter().mPresetMap)
                    if (category.cast<dictionary_t>().find(name_t("name")) != category.cast<dictionary_t>().end() &&
                        brantel::get_value(category.cast<dictionary_t>(), name_t("name")) == Text(name))
                        exists = true;
                if (exists) testing_::Answers::Confirmation(true);
                Save(name, ticks);
                dictionary_t stored;
                const char* cellNames[] = {"a", "b", "c"};
                // Only ticked cells are stored: a 1, b 2, c 0.5 with a and c ticked gives {a: 1,
                // c: 0.5}.
                for (int k = 0; k != 3; ++k)
                    if (ticks[k]) stored[name_t(cellNames[k])] = brantel::get_value(cells, name_t(cellNames[k]));
                auto& items = expected[0].items;
                auto same = std::find_if(items.begin(), items.end(), [&](const ModelPreset& p) { return p.name == name; });
                // Overwriting replaces the values in place, so the preset keeps its position in
                // file and popup. A new name goes to the end.
                if (same != items.end()) same->values = stored;
                else items.push_back({name, stored});
                what = "save " + name;
            } else if (operation == 1) { // delete the chosen user preset
                const auto chosen = anyPreset();
                // Skips the step without a check, since there is nothing to act on and nothing has
                // changed.
                if (!chosen) continue;
                const auto [c, i] = *chosen;
                // The command works on the current preset, so it has to be chosen first. Its
                // position comes from the model while that still matches the popup.
                Choose(PositionOf(expected, c, i));
                ChooseCommand(2);
                what = "delete " + expected[c].items[i].name + " of " + expected[c].name;
                // Comes after the step's description, which still reads the erased item. The
                // category stays even when it becomes empty: the file keeps it, while the popup
                // shows no row for it.
                expected[c].items.erase(expected[c].items.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (operation == 2) { // append a file
                Model loaded;
                for (int k = 0, n = 1 + pick(2); k != n; ++k) {
                    const int which = pick(3);
                    // Only "User Presets" may carry the mark, and only half the time. Without it
                    // the category must still reach the user category, by its name.
                    ModelCategory category{categories[which], which == 0 && pick(2) == 0, {}};
                    for (int m = 0, count = pick(3); m != count; ++m) category.items.push_back({names[pick(5)], values()});
                    loaded.push_back(category);
                }
                const fs::path file = TempDir() / ("append" + std::to_string(step) + ".presets");
                ASSERT_EQ(qelmorrinvesp::WritePresetPath(file, ToSet(loaded)), "");
                // The answer has to be waiting before the command runs, because the command opens
                // the dialog itself.
                testing_::Answers::FileDialog(file);
                ChooseCommand(1);
                Merge(expected, loaded);
                what = "append";
            } else if (operation == 3) { // export the chosen user preset
                const auto chosen = anyPreset();
                if (!chosen) continue;
                const auto [c, i] = *chosen;
                Choose(PositionOf(expected, c, i));
                const std::string base = "export" + std::to_string(++exports);
                fs::create_directories(TempDir() / "documents");
                const fs::path file = TempDir() / "documents" / (base + ".x.presets");
                testing_::Answers::FileDialog(file);
                ChooseCommand(3);
                // The exported preset takes its name from the file, up to the first dot:
                // "export1.x.presets" holds a preset "export1". It is always written into a marked
                // "User Presets" category, even when it came from "Imported".
                const Model one{{"User Presets", true, {{base, expected[c].items[i].values}}}};
                EXPECT_TRUE(qelmorrinvesp::SamePresetValue(any_regular_t(qelmorrinvesp::ReadPresetPath(file).set),
                                                           any_regular_t(ToSet(one))))
                    << step;
                what = "export " + expected[c].items[i].name;
            } else if (operation == 4) { // quit and start again
                // The preferences are left in place, so the new widget can get the user presets
                // only from the file. The additional ones start again from the sheet's empty list.
                Release(recorder.roots.back().get());
                BuildPresets("bind_additional: @extra", sheet);
                what = "reload";
            } else if (operation == 5) { // a save the dialog refuses, then the close box
                const auto taken = anyPreset();
                const int reason = pick(5);
                // Reason 1 uses the name with the slash, and so does reason 3 as long as there is
                // no user preset whose name could be taken.
                std::string name = reason == 0 ? "Custom" : reason == 2 ? "" : reason == 4 ? "Fresh" : "a/b";
                std::vector<bool> ticks;
                if (reason == 3 && taken) {
                    name = expected[taken->first].items[taken->second].name;
                    // Declining to overwrite is what refuses this save, as the name itself would
                    // be accepted.
                    testing_::Answers::Confirmation(false);
                }
                if (reason == 4) ticks = {false, false, false};
                auto script = SaveScript(name, ticks);
                // A refusal leaves the dialog open, so the script needs this last action to end
                // it.
                script.push_back(testing_::CloseBox());
                testing_::Modal::Expect(script);
                ChooseCommand(0);
                // Clears what the refusal showed before Check demands that there are no error
                // boxes.
                testing_::StandardDialogs::Take();
                what = "refused save '" + name + "'";
            } else { // other additional presets
                array_t extra;
                for (int k = 0, n = pick(3); k != n; ++k) {
                    array_t items;
                    for (int m = 0, count = pick(3); m != count; ++m)
                        items.push_back(PresetEntry("X" + std::to_string(pick(3)), values()));
                    extra.push_back(CategoryEntry("Extra " + std::to_string(k), items));
                }
                const auto& origins = Adapter().mEntryOrigins;
                const int before = Popup().GetValue();
                // Worked out before the cell is set, because origins refers to the adapter's own
                // list, which a rebuild replaces. The lower bound is tested first, as a negative
                // value would turn into a huge index in the cast.
                const bool user = before >= 0 && std::size_t(before) < origins.size() &&
                                  origins[std::size_t(before)].source ==
                                      qelmorrinvesp::UI_VespPresetAdapter::entry_origin_t::source_t::user;
                // A copy, so it still holds the old preset after the rebuild. Comparing indexes
                // would not do, since additional presets are listed first and shift the user
                // presets.
                const dictionary_t current = Adapter().GetPresetAt();
                Set("extra", any_regular_t(extra));
                // An additional preset that was current may be gone from the new set, so only
                // Custom and user presets must stay. For the others the two checks below have to
                // suffice.
                if (user || before == 0) {
                    EXPECT_TRUE(qelmorrinvesp::SamePresetValue(any_regular_t(Adapter().GetPresetAt()), any_regular_t(current)))
                        << "step " << step << ": the current preset stays current";
                }
                EXPECT_EQ(Popup().GetValue(), Adapter().mCurrentIndex);
                // The cast makes a popup value of -1 fail as well, since it becomes the largest
                // size.
                EXPECT_LT(std::size_t(Popup().GetValue()), Adapter().mPresetMap.size()) << "step " << step;
                what = "additional presets";
            }
            Check(expected, "step " + std::to_string(step) + ": " + what);
            // Once the model and the popup differ, positions computed from the model would choose
            // wrong entries, and later failures would say nothing new.
            if (::testing::Test::HasFailure()) return;
        }
        Release(recorder.roots.back().get());
    }
}

} // namespace
} // namespace bridge_test
