// The social-network stand-in by itself: the sign-in and its permissions,
// what /me answers for them, posts, invitations, the ids in other apps, the
// token check, the partner's and news answers and the test side.
#include <gtest/gtest.h>

#include "engine/io/JsonText.h"
#include "services/social/SocialService.h"

using engine::Json;
using farmsocial::SocialService;

namespace {

// Ann's friend list names "9", an id that no account here has, so an answer listing her friends
// holds two people and not three. Bob has no e-mail, and only Ann has an id in another app.
// Several tests rest on these gaps, so fill them in only together with the expected answers.
Json accounts() {
    return Json::parse(R"({"accounts": [
      {"id": "1", "user": "ann", "password": "pw", "first_name": "Ann", "last_name": "Lee", "email": "ann@x.org",
       "friends": ["2", "3", "9"], "apps": [{"id": "a-1", "app": {"id": "partner"}}]},
      {"id": "2", "user": "bob", "password": "pw2", "first_name": "Bob", "last_name": "Ray", "friends": ["1"]},
      {"id": "3", "user": "cy", "password": "pw3", "first_name": "Cy", "last_name": "Moe"}]})");
}

// GoogleTest builds a new fixture object for each test, so the service member starts with the
// accounts just loaded and with none of the posts, tokens or news that another test made through
// it.
class SocialServiceTest : public ::testing::Test {
protected:
    // options() is static, so it can run here before any member exists. A fatal ASSERT can't be
    // used in a constructor, so a failed load is reported and the test body still runs.
    SocialServiceTest() : service(options()) {
        std::string why;
        EXPECT_TRUE(service.SetAccounts(accounts(), why)) << why;
    }
    static farmsocial::Options options() {
        farmsocial::Options o;
        o.admin = true;
        return o;
    }
    // Hands the request straight to Handle, with no socket. The query string stays inside target
    // for the service to split. An empty token sends no authorization header at all, which is how
    // the tests make an unsigned call.
    farmcloud::CloudResponse call(const std::string& method, const std::string& target, const std::string& body = "",
                                  const std::string& token = "") {
        farmcloud::CloudRequest r;
        r.method = method;
        r.target = target;
        r.body = body;
        r.headers["host"] = "127.0.0.1:5002";
        if (!token.empty()) r.headers["authorization"] = "Bearer " + token;
        return service.Handle(r);
    }
    // A body that can't be parsed becomes a null Json, so the comparison made on it fails instead
    // of the parse ending the test.
    Json json(const farmcloud::CloudResponse& r) { return engine::ParseJson(r.body).value_or(Json()); }
    // A refused sign-in gives "", which call() then sends as no token; the mistake shows up later
    // as a 401 from /me.
    std::string login(const std::string& user, const std::string& password, Json permissions) {
        auto r = call("POST", "/oauth/login", Json{{"user", user}, {"password", password}, {"permissions", permissions}}.dump());
        return r.status == 200 ? json(r)["access_token"].get<std::string>() : "";
    }
    SocialService service;
};

}  // namespace

TEST_F(SocialServiceTest, SignInGrantsOnlyKnownPermissionsAndRefusesAWrongPassword) {
    // Four permissions are asked for and two granted: "publish_all" is dropped as unknown and the
    // second "email" as a repeat, while the order of asking is kept.
    auto r = call("POST", "/oauth/login",
                  R"({"user": "ann", "password": "pw", "permissions": ["public_profile", "email", "publish_all", "email"]})");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(json(r)["user_id"], "1");
    EXPECT_EQ(json(r)["granted"], Json::parse(R"(["public_profile", "email"])"));
    EXPECT_EQ(call("POST", "/oauth/login", R"({"user": "ann", "password": "nope"})").status, 401);
    // An unknown user must fail even with an empty password, so a missing account can't pass for
    // one whose password is blank.
    EXPECT_EQ(call("POST", "/oauth/login", R"({"user": "zed", "password": ""})").status, 401);
    EXPECT_EQ(call("POST", "/oauth/login", "not json").status, 400);
}

TEST_F(SocialServiceTest, MeAnswersOnlyWhatIsAskedAndGranted) {
    // The same query goes out in every case, so only the granted permissions change the answer. A
    // field without its permission is left out and is no error, while the id comes back though it
    // is never asked for.
    const std::string q = "/me?fields=first_name,last_name,email,friends.fields(first_name,last_name)";
    struct Case {
        Json permissions;
        Json expected;
    } cases[] = {
        {Json::parse(R"(["public_profile", "email", "user_friends"])"),
         Json::parse(R"({"id": "1", "first_name": "Ann", "last_name": "Lee", "email": "ann@x.org",
                         "friends": {"data": [{"id": "2", "first_name": "Bob", "last_name": "Ray"},
                                              {"id": "3", "first_name": "Cy", "last_name": "Moe"}],
                                     "summary": {"total_count": 2}}})")},
        {Json::parse(R"(["public_profile"])"), Json::parse(R"({"id": "1", "first_name": "Ann", "last_name": "Lee"})")},
        {Json::array(), Json::parse(R"({"id": "1"})")},
    };
    for (const auto& c : cases) {
        // Permissions are fixed at sign-in, so each case needs a token of its own.
        const std::string token = login("ann", "pw", c.permissions);
        // Compared as sets of members: the order of members is no part of the answer.
        EXPECT_EQ(nlohmann::json::parse(json(call("GET", q, "", token)).dump()), nlohmann::json::parse(c.expected.dump()))
            << c.permissions.dump();
    }
    // Bob has no e-mail: none is sent even when asked and granted.
    const std::string bob = login("bob", "pw2", Json::parse(R"(["public_profile", "email"])"));
    EXPECT_FALSE(json(call("GET", "/me?fields=first_name,email", "", bob)).contains("email"));
}

TEST_F(SocialServiceTest, GraphCallsNeedAValidTokenButTheTokenCheckAndPartnerDoNot) {
    EXPECT_EQ(call("GET", "/me?fields=first_name").status, 401);
    EXPECT_EQ(call("GET", "/me?fields=first_name", "", "made-up").status, 401);
    EXPECT_EQ(call("POST", "/me/feed", "{}").status, 401);
    const std::string token = login("ann", "pw", Json::parse(R"(["public_profile"])"));
    // The token being checked travels in the query and no authorization header is sent. A made-up
    // token still gets a readable body, with is_valid false.
    Json check = json(call("GET", "/debug_token?input_token=" + token));
    EXPECT_EQ(check["data"]["is_valid"], true);
    EXPECT_EQ(check["data"]["user_id"], "1");
    EXPECT_EQ(json(call("GET", "/debug_token?input_token=nope"))["data"]["is_valid"], false);
    // The token also works as a query parameter.
    EXPECT_EQ(call("GET", "/me?fields=id&access_token=" + token).status, 200);
}

TEST_F(SocialServiceTest, PostsInvitationsAndEventsAreRecordedForTheTestSide) {
    const std::string token = login("ann", "pw", Json::parse(R"(["public_profile", "user_friends"])"));
    auto feed = call("POST", "/me/feed", R"({"link": "https://x", "name": "N", "description": "D"})", token);
    ASSERT_EQ(feed.status, 200);
    // rfind with position 0 looks only at the start, so a result of 0 means the post's id begins
    // with Ann's user id and an underscore.
    EXPECT_EQ(json(feed)["id"].get<std::string>().rfind("1_", 0), 0u);
    // An invitation goes to friends only; none left is refused.
    auto invite = call("POST", "/me/apprequests", R"({"message": "Come", "to": ["2", "3", "7"]})", token);
    EXPECT_EQ(json(invite)["to"], Json::parse(R"(["2", "3"])"));
    EXPECT_TRUE(json(invite).contains("request"));
    // With "7" alone nobody is left to invite. The refused call isn't recorded either, which is
    // why the test side counts one request below and not two.
    EXPECT_EQ(call("POST", "/me/apprequests", R"({"message": "Come", "to": ["7"]})", token).status, 400);
    // Sent without a token. The first part of the path becomes the event's "app" in the record.
    EXPECT_EQ(call("POST", "/brindle-farm/activities", R"({"event": "OnNewGame", "params": {}})").status, 200);
    Json posts = json(call("GET", "/_admin/posts"));
    // Fatal, because the next line indexes the first post.
    ASSERT_EQ(posts["feed"].size(), 1u);
    EXPECT_EQ(posts["feed"][0]["description"], "D");
    EXPECT_EQ(posts["requests"].size(), 1u);
    EXPECT_EQ(posts["events"][0]["app"], "brindle-farm");
    EXPECT_EQ(json(call("GET", "/me/ids_for_business", "", token))["data"][0]["app"]["id"], "partner");
}

TEST_F(SocialServiceTest, PicturesNewsAndThePartnerAnswerAsSet) {
    // Signed in with no permissions at all: pictures need a valid token but no grant.
    const std::string token = login("ann", "pw", Json::array());
    Json pic = json(call("GET", "/2/picture?height=100&width=100&redirect=false", "", token));
    EXPECT_EQ(pic["data"]["url"], "http://127.0.0.1:5002/pictures/2.png");
    auto png = call("GET", "/pictures/2.png");
    EXPECT_EQ(png.contentType, "image/png");
    // A PNG file starts with one non-text byte and then the letters "PNG", so the comparison skips
    // byte 0.
    EXPECT_EQ(png.body.substr(1, 3), "PNG");
    EXPECT_EQ(call("GET", "/42/picture?redirect=false", "", token).status, 404);

    // The whole body is compared, so before any news is set it must hold the code and nothing
    // else. This has to run before the PUT below, which changes the answer for the rest of the
    // test.
    EXPECT_EQ(json(call("GET", "/news?app_id=brindle-farm")), Json::parse(R"({"code": 404})"));
    call("PUT", "/_admin/news", R"({"message": "Hello", "url": "https://x"})");
    EXPECT_EQ(json(call("GET", "/news?app_id=brindle-farm"))["message"], "Hello");

    // The uid is Ann's id inside the partner's app, "a-1", and not her account id "1". The same
    // question turns from "no" to "yes" once the test side lists that id.
    EXPECT_EQ(json(call("GET", "/partner/unlockwizard/?uid=a-1"))["result"], "no");
    call("PUT", "/_admin/partner", R"({"yes": ["a-1"]})");
    EXPECT_EQ(json(call("GET", "/partner/unlockwizard/?uid=a-1"))["result"], "yes");
    EXPECT_TRUE(json(call("GET", "/partner/unlockwizard/")).contains("code"));
}

TEST_F(SocialServiceTest, TheTestSideIsOffWithoutAdminAndBadAccountsAreRefused) {
    // The fixture's service has the test side on, so this one is built with default options.
    // call() always goes to the fixture's service, hence the request made by hand below.
    SocialService closed{farmsocial::Options{}};
    std::string why;
    ASSERT_TRUE(closed.SetAccounts(accounts(), why));
    farmcloud::CloudRequest r;
    r.method = "GET";
    r.target = "/_admin/posts";
    EXPECT_EQ(closed.Handle(r).status, 404);
    // Three refusals: two accounts sharing an id, an id with a slash, which would split a path
    // such as /2/picture, and a top level that is an array instead of an object.
    EXPECT_FALSE(closed.SetAccounts(Json::parse(R"({"accounts": [{"id": "1", "user": "a"}, {"id": "1", "user": "b"}]})"), why));
    EXPECT_FALSE(closed.SetAccounts(Json::parse(R"({"accounts": [{"id": "a/b", "user": "a"}]})"), why));
    EXPECT_FALSE(closed.SetAccounts(Json::parse(R"([])"), why));
}
