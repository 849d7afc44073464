#pragma once

namespace loom {

struct AuthoringChange;

/// Has the responses that are set up follow what the author has changed in the course.
void respFollowEdit(const AuthoringChange& change);

}  // namespace loom
