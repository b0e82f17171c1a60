/*
 * Passes the build's fixed page address and mail fields to the platform; a refusal only prints a
 * console line, so the caller carries on either way.
 */
#include "care/settings_links.h"

#include "app/fixed_settings.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace care {

void openPrivacyPolicy() {
  if (!engine::platform::openURL(app::fixedSettings().privacyPolicyAddress()))
    engine::print("could not open the privacy policy");
}

void composeSupportMail() {
  const app::FixedSettings& s = app::fixedSettings();
  if (!engine::platform::composeMail(s.supportMailAddress, s.supportMailSubject, s.supportMailBody))
    engine::print("could not open the mail composer");
}

}  // namespace care
