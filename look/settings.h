#pragma once

namespace velmor {

// The contact addresses that are ours to choose, shown by the menu window on the desktop and on
// the page. The homepage is the project's own, named where the build names the program
// (VELMOR_HOMEPAGE): the desktop's name for the program is its host reversed.
inline constexpr const char* ContactMail = "contato@velmor.example.org";
inline constexpr const char* ContactHomepage = VELMOR_HOMEPAGE;

} // namespace velmor
