#pragma once
// Record-level access to the shared base. The session connection already gives it:
// windows read and change the shared tables through record sets on ConexionVelmor.

namespace velmor {

// True when the shared base is open on the session; opens nothing more.
bool AbreVelmorDao(bool exclusivo);

} // namespace velmor
