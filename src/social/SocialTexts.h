#pragma once
// The fixed texts of the social corner: the provider, the VK field lists and
// the invitation.
namespace hc::social {

// The sign-in service's identifier for Facebook accounts.
inline constexpr const char* FacebookProviderId = "facebook.com";
// With a blank after each comma, as VK has always been asked.
inline constexpr const char* ProfileFields = "photo_100, first_name, last_name";
inline constexpr const char* FriendsFields = "photo_100, id, first_name, last_name";
// 45 characters, the last a blank.
inline constexpr const char* InviteText = "Мяу! Давай искать котов вместе, так веселее! ";

}  // namespace hc::social
