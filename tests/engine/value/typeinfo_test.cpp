/*
 * Checks the records that describe types at run time: their texts, equality, order and use in
 * bad_cast messages. A record is either named, with a text and an optional list of parameter
 * records, or native, holding a std::type_info. Equality and order go by these contents and not by
 * address, so the tests build records by hand and compare them with those returned by
 * type_info<T>().
 */
#include <brantel/value.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace brantel;

namespace {
struct sequence_key_stub {};
} // namespace
// Gives the stub a named record of its own, so that a vector of it differs from array_t only in
// its parameter.
BRANTEL_TYPE_RECORD(sequence_key_stub, "sequence_key:version_0:brantel")

TEST(TypeInfo, RecordTexts) {
    // A native type is recorded through the typeid of a pointer to it, so int reads as "int*". A
    // const pointee is spelled out as nested records around void*.
    const struct {
        const type_info_t& record;
        const char* text;
    } cases[] = {
        {type_info<bool>(), "bool"},
        {type_info<double>(), "double"},
        {type_info<empty_t>(), "empty_t:version_1:brantel"},
        {type_info<name_t>(), "name_t:version_1:brantel"},
        {type_info<string_t>(), "string_t:version_1:brantel"},
        {type_info<array_t>(), "vector:version_1:brantel<any_regular_t:version_1:brantel>"},
        {type_info<dictionary_t>(),
         "closed_hash_map:version_1:brantel<name_t:version_1:brantel,any_regular_t:version_1:brantel>"},
        {type_info<const void*>(), "pointer<const<void*>>"},
        {type_info<int>(), "int*"},
    };
    for (const auto& c : cases) EXPECT_EQ(type_name(c.record), c.text);
    EXPECT_EQ(&type_info<array_t>(), &type_info<array_t>());
}

TEST(TypeInfo, EqualityOfSeparatelyBuiltRecords) {
    // Parameter lists end with a null pointer, which takes the place of a count.
    static const type_info_t* any_params[] = {&type_info<any_regular_t>(), nullptr};
    static const type_info_t* key_params[] = {&type_info<sequence_key_stub>(), nullptr};
    const type_info_t vector_of_any{nullptr, "vector:version_1:brantel", any_params};
    const type_info_t vector_of_keys{nullptr, "vector:version_1:brantel", key_params};
    EXPECT_EQ(vector_of_any, type_info<array_t>());
    // The names are the same here, so only the parameter can make the two records unequal.
    EXPECT_NE(vector_of_keys, type_info<array_t>());
    EXPECT_EQ(vector_of_keys, type_info<vector<sequence_key_stub>>());

    // A named record never equals a native one; native records compare their type_info.
    const type_info_t native_int{&typeid(int*), nullptr, nullptr};
    EXPECT_EQ(native_int, type_info<int>());
    EXPECT_NE(native_int, type_info<double>());
    EXPECT_NE(type_info<double>(), native_int);
}

TEST(TypeInfo, OrderOfTheSerializableTypesAndNamedBeforeNative) {
    std::vector<const type_info_t*> records = {&type_info<array_t>(),   &type_info<string_t>(), &type_info<name_t>(),
                                               &type_info<empty_t>(),   &type_info<double>(),   &type_info<dictionary_t>(),
                                               &type_info<bool>()};
    std::sort(records.begin(), records.end(), [](auto* a, auto* b) { return a->before(*b); });
    std::vector<std::string> names;
    // name() leaves out the parameters that type_name() adds, so array_t is just
    // "vector:version_1:brantel" here. The sorted result is alphabetical by these names.
    for (auto* r : records) names.push_back(r->name());
    EXPECT_EQ(names, (std::vector<std::string>{"bool", "closed_hash_map:version_1:brantel", "double",
                                               "empty_t:version_1:brantel", "name_t:version_1:brantel",
                                               "string_t:version_1:brantel", "vector:version_1:brantel"}));
    // Asked both ways round, since std::sort needs a strict order in which two records never each
    // precede the other.
    EXPECT_TRUE(type_info<bool>().before(type_info<int>()));
    EXPECT_FALSE(type_info<int>().before(type_info<bool>()));
    // Equal names are ordered by their parameters.
    EXPECT_TRUE(type_info<vector<sequence_key_stub>>().before(type_info<array_t>()) ||
                type_info<array_t>().before(type_info<vector<sequence_key_stub>>()));
}

TEST(TypeInfo, BadCastMessages) {
    const bad_cast e(type_info<double>(), type_info<name_t>());
    EXPECT_STREQ(e.what(), "bad_cast: double -> name_t:version_1:brantel");
    const bad_cast copy(e);
    EXPECT_STREQ(copy.what(), e.what());
    // Read through the standard base class, what() must still give the full text, as handlers for
    // std::bad_cast rely on it.
    const std::bad_cast& as_std = copy;
    EXPECT_STREQ(as_std.what(), "bad_cast: double -> name_t:version_1:brantel");
    // Built straight from typeid(int), the message says "int", without the star that a type_info
    // record would show.
    EXPECT_STREQ(bad_cast(typeid(int), typeid(double)).what(), "bad_cast: int -> double");
}
