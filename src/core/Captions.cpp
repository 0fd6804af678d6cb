// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Captions.h"

namespace core {

namespace {

// The places exactly as the menu screen shows them, by photograph number.
constexpr OneBased<std::string_view, PictureCount> places({
    "Amboseli, Kenya",
    "Amsterdam, Nederlands",
    "Amsterdam, Nederlands",
    "Boston, USA",
    "Burj al-Arab, Dubai",
    "Flinders Street Station, Melbourne, Australia",
    "Hong Kong, China",
    "Hoover Dam, Black Canyon, USA",
    "Icebergs, Antarctic",
    "Jaigarh Fort, India",
    "Kuala Lumpur, Malaysia",
    "Altiplanic Lagoons, Chile",
    "Iguazu Falls, Brazil",
    "Iguazu Falls, Argentina",
    "Yarra River, Melbourne, Australia",
    "San German, Puerto Rico",
    "Yarrangobilly Cave, Australia",
    "Lake Argentino, Upsala Glacier, Argentina",
    "Petermann Island, Antarctic",
    "Kalmar Castle, Kalmar, Sweden",
    "Oland Bridge, Sweden",
    "Hogsby, Sweden",
    "Machicachirchat, Chile",
    "Ushuaia, Argentina",
    "Montreal, Canada",
    "Edward VII, Montreal, Canada",
    "Auckland, New Zealand",
    "Bangkok, Thailand",
    "Barcelona, Spain",
    "London Bridge, Great Britain",
    "Paris, France",
    "Paris, France",
    "Ponte vecchio, Florence",
    "Rome, Italy",
    "Rotorua, New Zealand",
    "Segovia Castle, Spain",
    "Sidney, Australia",
    "Tokyo, Japan",
    "Tokyo, Japan",
    "Ville Morgon, France",
    "Monte Carlo, Monaco",
    "Grossglockner, Austria",
    "Holmenkollen, Norway",
    "Wolfurt, Austria",
    "Monte Carlo, Monaco",
    "Nice, France",
    "Sankt Moritz, Switzerland",
    "Stream Kraketorpsan, Virserum, Sweden",
    "Drageryd, Hogsby, Sweden",
    "Valakra, Hogsby, Sweden",
});

} // namespace

// Numbers outside 1..PictureCount give an empty view. The views refer to string literals, so
// callers may keep them.
std::string_view photoPlace(int k) {
    if (k < 1 || k > PictureCount) {
        return {};
    }
    return places[k];
}

std::string spokenPlace(int k) {
    const std::string_view place = photoPlace(k);
    std::string said(place);
    if (place.empty()) {
        return said;
    }
    int which = 0;
    int of = 0;
    // The whole table is scanned because equal places need not be neighbours: Monte Carlo is at 41
    // and 45. For k = 45 both entries count, giving of = 2 and which = 2, so the text ends in ",
    // picture 2 of 2"; for k = 41 which stays 1.
    for (int other = 1; other <= PictureCount; ++other) {
        if (places[other] == place) {
            ++of;
            which += other <= k ? 1 : 0;
        }
    }
    if (of > 1) {
        said.append(", picture ").append(std::to_string(which)).append(" of ").append(std::to_string(of));
    }
    return said;
}

// An out-of-range k is not rejected: the caption then starts at ", photo: ".
std::string photoCaption(int k, std::string_view credit) {
    std::string caption(photoPlace(k));
    caption += ", photo: ";
    caption += credit;
    return caption;
}

// Line n belongs to photograph n, so a blank line still uses up its number. Lines past
// PictureCount are ignored, and photographs without a line keep their initial value.
Credits parseCredits(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark would otherwise become part of the first credit.
    if (text.starts_with(bom)) {
        text.remove_prefix(bom.size());
    }
    Credits credits{};
    int k = 1;
    while (!text.empty() && k <= PictureCount) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Splitting at '\n' leaves the '\r' of a CRLF ending on the line.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        credits[k++] = std::string(line);
        // The last line may lack a newline. Leaving here matters: npos + 1 wraps to 0, so nothing
        // would be removed below and this line would fill every remaining entry.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return credits;
}

} // namespace core
