/*
 * Checks that scene and template files in JSON become live objects, and that loading keeps to its
 * rules on errors, timing and repeated builds. A component class lists its members with FIELDS and
 * is registered under a name; a file entry with that name creates it and fills the listed members.
 * FieldHolder is the probe for this, with one member for each kind of value. LoadSceneNow acts at
 * once, while LoadScene and LoadSceneAsync need frames to run before the new scene is there.
 * Several tests share the scene files WithFields, Simple and UnknownBits, so a change to one of
 * these affects them together.
 */
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct InnerRow {
    int x = 0;
    std::string name;
    // The order in this list is also the order of the keys when a row is written as JSON.
    FIELDS(x, name)
};

// Each member stands for one kind the loader must read: plain numbers, a flag, text, a nested
// struct, and lists of structs and of numbers. A new member has to be added to FIELDS too, and
// then to the key list in the declaration order test.
class FieldHolder : public Behaviour {
public:
    int count = 0;
    int64_t big = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    InnerRow row;
    std::vector<InnerRow> rows;
    std::vector<int> numbers;
    FIELDS(count, big, speed, on, label, row, rows, numbers)
};
// Scene files find the class by this name. Without it their FieldHolder entries would be unknown
// component types.
REGISTER_COMPONENT(FieldHolder)

class SceneTest : public testing_support::EngineTest {};

// The two classes are empty and differ only in type, so the dynamic_cast in the test below tells
// which one was made.
class FirstUnderOneName : public Behaviour {};
class SecondUnderOneName : public Behaviour {};

// A name registered again names the later class, in every lookup by name.
TEST(ComponentRegistryTest, ANameRegisteredAgainMakesTheLaterClass) {
    ComponentRegistry::Registrar<FirstUnderOneName> first("RegisteredTwice");
    // Order matters: this registrar is built second, so its class is the one the name must give.
    ComponentRegistry::Registrar<SecondUnderOneName> second("RegisteredTwice");
    const auto* entry = ComponentRegistry::Find("RegisteredTwice");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "RegisteredTwice");
    // The name is put together at run time, so the lookup has to compare text and cannot succeed
    // by matching the address of a literal.
    auto made = ComponentRegistry::Make(std::string("Registered") + "Twice");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<SecondUnderOneName*>(made.get()), nullptr);
    EXPECT_EQ(made->typeName(), "RegisteredTwice");
    EXPECT_EQ(ComponentRegistry::Find("RegisteredTwiceNot"), nullptr);
}

TEST_F(SceneTest, LoadsObjectsComponentsAndEveryFieldKind) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("WithFields"));
    auto* holder = GameObject::FindByPath("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag, "Respawn");
    EXPECT_EQ(holder->layer(), 8);
    EXPECT_EQ(holder->transform.position(), glm::vec3(1, 2, 3));
    // The angle is worked out from a rotation, so it is compared with a tolerance, while the
    // position must match exactly.
    EXPECT_NEAR(holder->transform.eulerAngles().y, 90.0f, 1e-3f);
    auto* f = holder->GetComponent<FieldHolder>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, 7);
    // This is 2^53 + 1, the first whole number a double can't hold. Read through a double it would
    // become 9007199254740992.
    EXPECT_EQ(f->big, 9007199254740993LL) << "64-bit integers stay exact";
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_TRUE(f->on);
    EXPECT_EQ(f->label, "hello");
    EXPECT_EQ(f->row.x, 4);
    EXPECT_EQ(f->row.name, "inner");
    ASSERT_EQ(f->rows.size(), 2u);
    EXPECT_EQ(f->rows[1].name, "two");
    EXPECT_EQ(f->numbers, (std::vector<int>{3, 1, 4}));
    // The child is found by its path although it is inactive.
    EXPECT_FALSE(GameObject::FindByPath("Holder/Child")->activeInHierarchy());

    auto* crate = GameObject::FindByPath("FromTemplate");
    ASSERT_NE(crate, nullptr) << "the entry's name replaces the template's";
    EXPECT_EQ(crate->tag, "Crate");
    EXPECT_EQ(crate->transform.position().x, 5.0f);
    EXPECT_EQ(crate->GetComponent<FieldHolder>()->label, "crate");
    // The template's own child comes along and is reached under the entry's name.
    EXPECT_NE(GameObject::FindByPath("FromTemplate/Lid"), nullptr);
}

TEST_F(SceneTest, JsonFormKeepsDeclarationOrder) {
    FieldHolder f;
    f.label = "x";
    // The holder belongs to no game object here; the JSON form needs only its members.
    Json j = to_json(f);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // Sorted keys would begin with "big", so this list tells declaration order from alphabetical
    // order.
    EXPECT_EQ(keys, (std::vector<std::string>{"count", "big", "speed", "on", "label", "row", "rows", "numbers"}));
    EXPECT_EQ(j["row"].dump(), R"({"x":0,"name":""})");
}

TEST_F(SceneTest, BadScenesReportTheFileAndThePlaceAndLoadWhatTheyCan) {
    struct Case {
        const char* scene;
        std::vector<std::string> messages;
    };
    // UnknownBits has to stay last, because the checks after the loop look at the objects its load
    // leaves behind. The places in the messages count from zero, so objects[1] is the second
    // object.
    std::vector<Case> cases = {
        {"Missing", {"Scenes/Missing.json: not found"}},
        {"Broken", {"Scenes/Broken.json: malformed JSON"}},
        {"UnknownBits",
         {"Scenes/UnknownBits.json: objects[1].components[0]: unknown component type 'NoSuchComponent'",
          "Scenes/UnknownBits.json: objects[1].components[1].cont: unknown field"}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // A load with a single unknown field still answers false, even though the rest of the
        // scene is built.
        EXPECT_FALSE(SceneManager::LoadSceneNow(c.scene)) << c.scene;
        for (const auto& m : c.messages) EXPECT_TRUE(log.contains(m)) << c.scene << " should log: " << m;
    }
    // What could load did.
    ASSERT_NE(GameObject::FindByPath("Fine"), nullptr);
    auto* odd = GameObject::FindByPath("Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetComponent<FieldHolder>()->count, 5);
}

TEST_F(SceneTest, TellsWhetherASceneIsInTheBuild) {
    EXPECT_TRUE(SceneManager::IsSceneInBuild("Simple"));
    EXPECT_FALSE(SceneManager::IsSceneInBuild("Nowhere"));
    // The path would lead back to an existing scene file, but a scene is asked for by name and not
    // by path.
    EXPECT_FALSE(SceneManager::IsSceneInBuild("../Scenes/Simple"));
}

TEST_F(SceneTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Simple"));
    SceneManager::LoadScene("WithFields");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Simple");
    frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "WithFields");
    EXPECT_EQ(GameObject::FindByPath("Only"), nullptr);
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Simple"));
    auto op = SceneManager::LoadSceneAsync("WithFields");
    // Set before the first frame, so the load stops at 0.9 and waits there. The old scene stays
    // active until the flag is turned on and one more frame has run.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    frames(3);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Simple");
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(GameObject::FindByPath("Holder"), nullptr);
}

TEST_F(SceneTest, InstantiatesTemplatesByPath) {
    auto* a = Instantiate("Object/Test/Crate");
    // In this constructor the first number is w, so the rotation is the identity.
    auto* b = Instantiate("Object/Test/Crate", glm::vec3(1, 0, 2), glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->transform.position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crate").size(), 2u);
    LogCapture log;
    // A template that isn't there gives null and a logged path, not an empty object.
    EXPECT_EQ(Instantiate("Object/Test/Nothing"), nullptr);
    EXPECT_TRUE(log.contains("Object/Test/Nothing.json: not found"));
}

// A scene or template built again is built as its file says, whatever the
// objects built before went through, and a document replaced is read anew.
TEST_F(SceneTest, ABuildAgainFollowsTheFileNotTheObjectsBuiltBefore) {
    // The checks at the top of a round look for changes made at the bottom of the round before.
    // One load alone would prove nothing.
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(SceneManager::LoadSceneNow("WithFields"));
        auto* f = GameObject::FindByPath("Holder")->GetComponent<FieldHolder>();
        auto* crate = GameObject::FindByPath("FromTemplate")->GetComponent<FieldHolder>();
        EXPECT_EQ(f->count, 7);
        EXPECT_EQ(f->label, "hello");
        ASSERT_EQ(f->rows.size(), 2u);
        EXPECT_EQ(f->rows[1].name, "two");
        EXPECT_TRUE(f->enabled());
        EXPECT_EQ(crate->label, "crate");
        EXPECT_FALSE(GameObject::FindByPath("Holder/Child")->activeSelf());
        GameObject* holder = GameObject::FindByPath("Holder");
        EXPECT_EQ(holder->tag, "Respawn");
        EXPECT_EQ(holder->layer(), 8);
        EXPECT_EQ(holder->transform.localPosition, glm::vec3(1, 2, 3));
        // Exact equality holds because the same conversion of the same angles made both sides.
        EXPECT_EQ(holder->transform.localRotation, engine::Transform::EulerToQuat(glm::vec3(0, 90, 0)));
        EXPECT_EQ(GameObject::FindByPath("FromTemplate")->transform.localPosition, glm::vec3(5, 0, 0));
        // What play does to them stays with these objects.
        holder->tag = "Untagged";
        // Every value set from here on differs from the file's, such as a count of 99 against 7,
        // so anything carried over to the next load is noticed.
        holder->setLayer(0);
        holder->transform.localPosition = glm::vec3(0);
        holder->transform.localRotation = glm::quat(1, 0, 0, 0);
        f->count = 99;
        f->label = "changed";
        f->rows.clear();
        f->SetEnabled(false);
        crate->label = "opened";
        GameObject::FindByPath("Holder/Child")->SetActive(true);
    }
    // The second load must complain just like the first, even if the file's content was kept from
    // the first one.
    for (int load = 0; load < 2; ++load) {
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadSceneNow("UnknownBits"));
        EXPECT_TRUE(log.contains("objects[1].components[1].cont: unknown field")) << "reported at load " << load;
    }
    // The same path is provided twice, with count 1 and then 2. The second round fails if the
    // first document is still in use.
    for (int count : {1, 2}) {
        SceneLoader::Provide("Object/Test/Provided",
                             Json::parse(R"({"name":"P","components":[{"type":"FieldHolder","count":)" +
                                         std::to_string(count) + "}]}"));
        for (int copy = 0; copy < 2; ++copy) {
            auto* p = Instantiate("Object/Test/Provided");
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->GetComponent<FieldHolder>()->count, count);
            // Changes the first copy only after its check. The second copy must still have the
            // document's count and not 50.
            p->GetComponent<FieldHolder>()->count = 50;
        }
    }
    // Takes a path prefix and removes what was provided below it, so the document does not stay
    // for later tests.
    SceneLoader::Withdraw("Object/Test/");
}

}  // namespace
