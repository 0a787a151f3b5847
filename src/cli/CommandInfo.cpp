/*
 * Implements the "info" command, which describes one or more icon files as indented text or as
 * JSON. After the options are parsed, each file is loaded with LoadIconSource and its load
 * problems go to err as warnings. The file is then printed in the chosen form. For every selected
 * icon each format is shown with its size, bit depth, PNG flag, byte count and, for cursors, its
 * hot spot. Animated cursors also get their title, author, rates and step sequence. A file that
 * fails is reported and the rest are still described.
 */
#include "cli/CliCommands.h"

#include "cli/CliIconFiles.h"
#include "cli/CliOptionReader.h"

#include "cli/CliOutput.h"

namespace gs {

namespace {

struct TInfoOptions {
    std::vector<std::string> Files;
    // Set by "--json"; any other option is refused, and plain arguments are taken as files.
    bool Json = false;
};

TInfoOptions ParseInfoOptions(const std::vector<std::string>& arguments)
{
    TInfoOptions options;
    TOptionReader reader(arguments);
    while (reader.Next()) {
        if (reader.Is("--json"))
            options.Json = true;
        else if (reader.IsOption())
            reader.RefuseOption();
        else
            options.Files.push_back(reader.Argument());
    }
    if (options.Files.empty())
        throw ECliError("usage: info FILE[,N]... [--json]");
    return options;
}

// Step values as "4, 8, 12" or as a JSON array "[4, 8, 12]".
template <typename TValueOfStep>
std::string StepList(const TAnimatedCursor& cursor, TValueOfStep valueOf, bool json)
{
    // With zero steps this yields "" in text form and "[]" in JSON form.
    std::string text = json ? "[" : "";
    for (std::size_t step = 0; step < cursor.StepCount(); ++step)
        text += (step == 0 ? "" : ", ") + std::to_string(valueOf(step));
    return json ? text + "]" : text;
}

std::string Rates(const TAnimatedCursor& cursor, bool json)
{
    return StepList(cursor, [&](std::size_t step) { return cursor.RateOfStep(step); }, json);
}

std::string Sequence(const TAnimatedCursor& cursor, bool json)
{
    return StepList(cursor, [&](std::size_t step) { return cursor.FrameOfStep(step); }, json);
}

void PrintAnimationText(const TAnimatedCursor& cursor, TCliOutput& out)
{
    if (!cursor.Title().empty())
        out << "  title: " << cursor.Title() << '\n';
    if (!cursor.Author().empty())
        out << "  author: " << cursor.Author() << '\n';
    // The rates are in sixtieths of a second, so a default rate of 6 means a tenth of a second.
    out << "  " << CountOf(cursor.StepCount(), "step") << ", default rate " << cursor.DefaultRate() << "/60 s\n"
        << "  rates (1/60 s): " << Rates(cursor, false) << '\n'
        << "  sequence: " << Sequence(cursor, false) << '\n';
}

void PrintText(const TIconSource& source, TCliOutput& out)
{
    // The frames of an animated cursor are listed as its icons are.
    const char* noun = source.Animation ? "frame" : "icon";
    // The count in this header covers every icon in the file, while the lines below follow only
    // the selected ones, so it can be larger than the number listed.
    out << source.Path << ": " << IconContainerKindInfo(source.Kind).Name << ", "
        << CountOf(source.Icons.Count(), noun) << '\n';
    for (const std::size_t i : source.Selected) {
        const TMultiResIcon& icon = *source.Icons.Icons(i);
        out << "  " << noun << ' ' << i << " \"" << source.Icons.Names(i) << "\": " << CountOf(icon.Count(), "format") << '\n';
        for (std::size_t k = 0; k < icon.Count(); ++k) {
            const TIconImage& image = *icon.Images().Items(k);
            out << "    format " << k << ": " << image.PixelWidth() << 'x' << image.PixelHeight() << ", "
                << image.BitCount() << (image.BitCount() == 1 ? " bit, " : " bits, ") << (image.IsPng() ? "PNG, " : "");
            // Hot spots are shown only when the icon's resource type is the cursor type.
            if (icon.ResourceType() == CursorResourceType)
                out << "hot spot " << image.HotspotX() << ',' << image.HotspotY() << ", ";
            out << image.Size() << " bytes\n";
        }
    }
    if (source.Animation)
        PrintAnimationText(*source.Animation, out);
}

void PrintJson(const TIconSource& source, TCliOutput& out)
{
    out << "{\"file\": " << JsonString(source.Path) << ", \"kind\": \"" << IconContainerKindInfo(source.Kind).Name
        << "\", \"icons\": [";
    // A separator variable is used instead of testing the index, because the selected indices need
    // not start at 0, so the first icon printed may not be icon 0.
    const char* iconSeparator = "";
    for (const std::size_t i : source.Selected) {
        const TMultiResIcon& icon = *source.Icons.Icons(i);
        out << iconSeparator << "{\"index\": " << i << ", \"name\": " << JsonString(source.Icons.Names(i))
            << ", \"formats\": [";
        for (std::size_t k = 0; k < icon.Count(); ++k) {
            const TIconImage& image = *icon.Images().Items(k);
            out << (k == 0 ? "" : ", ") << "{\"index\": " << k << ", \"width\": " << image.PixelWidth()
                << ", \"height\": " << image.PixelHeight() << ", \"bits\": " << image.BitCount()
                << ", \"png\": " << (image.IsPng() ? "true" : "false");
            if (icon.ResourceType() == CursorResourceType)
                out << ", \"hotspot\": [" << image.HotspotX() << ", " << image.HotspotY() << ']';
            out << ", \"bytes\": " << image.Size() << '}';
        }
        out << "]}";
        iconSeparator = ", ";
    }
    out << ']';
    // The "animation" key appears only for animated cursors. In JSON, title and author are always
    // written, even when empty, unlike in the text form.
    if (const auto& cursor = source.Animation)
        out << ", \"animation\": {\"title\": " << JsonString(cursor->Title())
            << ", \"author\": " << JsonString(cursor->Author()) << ", \"default_rate\": " << cursor->DefaultRate()
            << ", \"rates\": " << Rates(*cursor, true) << ", \"sequence\": " << Sequence(*cursor, true) << '}';
    // Each file ends its object with a newline, so several files give one JSON object per line
    // rather than a single array.
    out << "}\n";
}

} // namespace

int CommandInfo(const std::vector<std::string>& arguments, TCliOutput& out, TCliOutput& err)
{
    // Option errors are thrown outside the per-file try, so they end the command instead of being
    // reported per file.
    const TInfoOptions options = ParseInfoOptions(arguments);
    // Every file is described that can be; each one that cannot gets its
    // own error line and makes the exit code 1.
    int exitCode = 0;
    for (const std::string& file : options.Files) {
        try {
            const TIconSource source = LoadIconSource(file);
            for (const std::string& problem : source.Problems)
                err << "glyphsmith-cli info: warning: " << source.Path << ": " << problem << '\n';
            if (options.Json)
                PrintJson(source, out);
            else
                PrintText(source, out);
        } catch (const std::exception& error) {
            // A later file that succeeds does not reset the code, so one failure anywhere decides
            // the exit status.
            exitCode = ReportCliFailure("info", error, err);
        }
    }
    return exitCode;
}

} // namespace gs
