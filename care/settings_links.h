#pragma once
// The settings' two ways out of the game: the privacy-policy page in the
// browser and a prepared mail to the support address. Only the fixed
// settings of the build reach the browser and the mail composer; nothing
// from a save file or typed by the player does, and nothing runs through a
// shell. When neither can open, a console line says so and the game goes on.
namespace care {

// Opens "https://<privacy-policy host>/voxa-r9privacypolicy".
void openPrivacyPolicy();

// Opens the mail composer to supportMailAddress with supportMailSubject and
// supportMailBody.
void composeSupportMail();

}  // namespace care
