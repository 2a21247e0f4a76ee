// farm-cloud: the cloud stand-in the game talks to on this machine (sign-in,
// database, functions, the Parse-kind back end, the older leaderboard).
//
//   farm-cloud --port 0 --port-file PORT --data cloud.sqlite --admin --test-identities
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "engine/io/JsonText.h"
#include "services/cloud/CloudService.h"
#include "services/cloud/HttpFront.h"

namespace {
// The Parse-kind keys the game is packaged with (CloudConfig's "parse"): what
// the back end checks unless told otherwise.
void packagedParseKeys(farmcloud::Options& o) {
    // A file that does not parse, is no object or has no object under "parse" is reported and
    // leaves the options as they were; the program goes on.
    std::ifstream in(FARM_CLOUD_CONFIG);
    std::stringstream text;
    text << in.rdbuf();
    const auto config = engine::ParseJson(text.str());
    const engine::Json parse = config && config->is_object() ? config->value("parse", engine::Json()) : engine::Json();
    if (!parse.is_object()) {
        std::cerr << "farm-cloud: no packaged Parse-kind keys in " << FARM_CLOUD_CONFIG << "\n";
        return;
    }
    o.parseApplicationId = parse.value("applicationID", "");
    o.parseRestApiKey = parse.value("restApiKey", "");
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"farm-cloud: the game's cloud services, on this machine only"};
    farmcloud::Options o;
    // Runs before the command line is read, so the packaged keys are defaults that --parse-app-id
    // and --parse-rest-key overwrite.
    packagedParseKeys(o);
    int port = 5001;
    std::string portFile;
    std::vector<std::string> events;
    cli.add_option("--port", port, "the loopback port; 0 takes a free one")->check(CLI::Range(0, 65535));
    cli.add_option("--port-file", portFile, "write the port here once listening");
    cli.add_option("--data", o.dataFile,
                   "keep everything in this database file (memory only without); an older stand-in's JSON file there "
                   "is read into it once");
    cli.add_option("--gift-delay", o.giftDelaySeconds, "seconds between two gifts of a sender to one receiver")
        ->check(CLI::Range(0.0, 1e9));
    cli.add_option("--newest-build", o.newestBuild, "what /functions/getversion answers");
    cli.add_option("--event", events, "ID=true|false: what /functions/getevent answers for an event");
    cli.add_option("--idp", o.idpUrl, "where other sign-in tokens are checked (GET URL/debug_token?input_token=T)");
    cli.add_flag("--test-identities", o.testIdentities, "a sign-in token \"test:\" + id is that identity");
    cli.add_flag("--admin", o.admin, "serve the test side /_admin/ (rules bypassed, clock, requests)");
    cli.add_option("--parse-app-id", o.parseApplicationId,
                   "the Parse-kind back end's application id (the packaged CloudConfig's by default)");
    cli.add_option("--parse-rest-key", o.parseRestApiKey,
                   "the Parse-kind back end's REST key (the packaged CloudConfig's by default)");
    // Help or a bad option returns from main here, before any data file is opened or port taken.
    CLI11_PARSE(cli, argc, argv);
    for (const auto& e : events) {
        // Split at the first '=': "fair=true" gives the id "fair" and the value "true", while
        // "a=b=true" gives the value "b=true" and is refused. A missing '=' or an empty id is
        // refused too, with exit code 2.
        size_t eq = e.find('=');
        std::string value = eq == std::string::npos ? "" : e.substr(eq + 1);
        if (eq == 0 || eq == std::string::npos || (value != "true" && value != "false")) {
            std::cerr << "farm-cloud: --event takes ID=true or ID=false, not '" << e << "'\n";
            return 2;
        }
        o.events[e.substr(0, eq)] = value == "true";
    }

    // A thread inherits the signal mask of the one that starts it, so this stands before the
    // service and the front are made.
    standin::PrepareProcess();

    // The options have to be complete by now, events included. The service is declared before the
    // front that refers to it, so it is destroyed after it.
    farmcloud::CloudService service(o);
    std::string why;
    // The stored data is loaded before a port is bound, so no client is answered from a half-read
    // state.
    if (!service.Load(why)) {
        std::cerr << "farm-cloud: cannot read " << o.dataFile << ": " << why << "\n";
        return 1;
    }
    farmcloud::HttpFront front(service);
    // Blocks until a stop signal or a failed socket ends the serving; its result is the exit code.
    return standin::Serve(front.server(), "farm-cloud", port, portFile, o.admin ? " (test side on)" : "");
}
