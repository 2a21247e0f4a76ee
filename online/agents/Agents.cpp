// What an agent answers for a call its network does not offer: the social
// interface's feed share, for agents without one, answers "not available"
// (no post id) and never fails the caller.
#include "engine/base/Log.h"
#include "online/Social.h"

namespace Brindle {

using engine::Log;

namespace {
const char* const kNotAvailable = "not available";
}  // namespace

engine::Task<ShareResult> ISocial::FeedShare(const FeedPost&) {
    Log::Info(std::string("FeedShare: ") + kNotAvailable);
    return ReadyTask(ShareResult{kNotAvailable, ""});
}

}  // namespace Brindle
