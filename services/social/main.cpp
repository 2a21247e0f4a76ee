// farm-social: the social-network stand-in the game talks to on this machine
// (sign-in, graph, token check for farm-cloud --idp, the partner game, news).
//
//   farm-social --port 0 --port-file PORT --accounts accounts.json --admin
#include <iostream>

#include <CLI/CLI.hpp>

#include "services/cloud/HttpFront.h"
#include "services/social/SocialService.h"

int main(int argc, char** argv) {
    CLI::App cli{"farm-social: the game's social network, on this machine only"};
    farmsocial::Options o;
    o.accountsFile = FARM_SOCIAL_ACCOUNTS;
    int port = 5002;
    std::string portFile;
    cli.add_option("--port", port, "the loopback port; 0 takes a free one")->check(CLI::Range(0, 65535));
    cli.add_option("--port-file", portFile, "write the port here once listening");
    cli.add_option("--accounts", o.accountsFile, "the accounts, their friends and apps");
    cli.add_option("--app-id", o.appId, "the game's app id at this network");
    cli.add_flag("--admin", o.admin, "serve the test side /_admin/ (posts received, news, partner answers)");
    CLI11_PARSE(cli, argc, argv);
    standin::PrepareProcess();

    farmsocial::SocialService service(o);
    std::string why;
    if (!service.Load(why)) {
        std::cerr << "farm-social: cannot read " << o.accountsFile << ": " << why << "\n";
        return 1;
    }
    farmcloud::HttpFront front([&service](const farmcloud::CloudRequest& r) { return service.Handle(r); });
    return standin::Serve(front.server(), "farm-social", port, portFile, o.admin ? " (test side on)" : "");
}
