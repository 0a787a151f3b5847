#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace gs {

// What the command line of glyphsmith-cli asks for.
struct TCliOptions {
    bool ShowHelp = false;
    bool ShowVersion = false;
    // The command word ("info", "extract", ...); empty when none was given.
    std::string Command;
    // The arguments after the command word.
    std::vector<std::string> Arguments;
    // An option that no command knows, reported as an error.
    std::string UnknownOption;
};

// Reads the arguments after the program name.
TCliOptions ParseCliOptions(const std::vector<std::string>& arguments);

// Runs what the options ask for and returns the exit code: 0 on success,
// 1 on a usage error or a failed command. Errors go to `err` as one line.
int RunCli(const TCliOptions& options, std::ostream& out, std::ostream& err);

// "--version": prints the about line; returns 0.
int CommandVersion(std::ostream& out);
// "--help": lists the commands; returns 0.
int CommandHelp(std::ostream& out);

// "image IN -o OUT ...": loads a BMP, TGA, JPEG or PNG file, optionally
// resamples it and reduces its colours, and saves it in the kind of OUT.
int CommandImage(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace gs
