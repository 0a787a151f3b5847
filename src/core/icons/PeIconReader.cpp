/*
 * Builds one multi-resolution icon for each group icon resource of a PE file. The group's member
 * images are resolved through a lookup that fetches icon resources by identifier. Faults in a
 * single group are logged and leave that icon empty or partial, yet the icon is still added under
 * the group's name. Only a fault in the PE structure itself propagates, as EIconError from Parse.
 */
#include "core/icons/IconProcessingStorageLibrary.h"

#include "core/base/DebugLog.h"

namespace gs {

void T32BitReader::ReadBytes(TByteSpan bytes)
{
    FIcons.Clear();
    TPeResources resources;
    resources.Parse(bytes);
    const TResourceName groupType = TResourceName::FromId(rtGroupIcon);
    // The lookup captures resources by reference, so it is only usable during this call.
    const TIconResourceLookup lookup = [&resources](std::uint16_t id) -> std::optional<TByteBlock> {
        const auto data = resources.Find(TResourceName::FromId(rtIcon), TResourceName::FromId(id));
        if (!data)
            return std::nullopt;
        return TByteBlock(data->begin(), data->end());
    };
    for (const TResourceName& name : resources.Names(groupType)) {
        auto icon = std::make_unique<TMultiResIcon>();
        const std::string where = "group icon " + name.Text() + " of " + FFileName.string();
        if (const auto group = resources.Find(groupType, name)) {
            try {
                if (!icon->LoadFromResource(*group, lookup))
                    DebugMessage("The directory of " + where + " is not an icon's");
                for (const std::string& problem : icon->Problems())
                    DebugMessage("In " + where + ": " + problem);
            } catch (const EIconError& error) {
                // Drops whatever images were loaded before the throw, so the added icon has none.
                icon->Images().Clear();
                DebugMessage("The directory of " + where + " cannot be read: " + error.what());
            }
        } else {
            DebugMessage("The data of " + where + " lies outside the file");
        }
        FIcons.AddIcon(name.Text(), std::move(icon));
    }
}

} // namespace gs
