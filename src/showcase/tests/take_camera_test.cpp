/*
 * Checks the camera that follows the racers while a clip is filmed. take_camera_step moves the
 * focus and camera position held in a Take, from the racers, the course's route, the mode and the
 * frame time; the first step with a racer places the camera outright, and later ones ease it.
 * take_view then turns a focus and an eye point into yaw, pitch and distance, shortened where a
 * wall is in the way.
 */
#include "course/course.hpp"
#include "showcase/take_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace halvoria {
namespace {

/// A course around the origin whose route runs anticlockwise (seen with +y up, from x towards z) at radius 20.
course::Course ring(float turn = 1.0f) {
    course::Course course;
    // Each point is 0.2 rad further round and 1 higher. 40 points reach 7.8 rad, a little over one
    // turn. A turn of -1 mirrors z and so reverses the winding without changing heights or radius.
    for (int i = 0; i < 40; ++i) {
        const float angle = turn * 0.2f * static_cast<float>(i);
        course.route.push_back(
            {.position = Vec3(20.0f * std::cos(angle), static_cast<float>(i), 20.0f * std::sin(angle))});
    }
    return course;
}

TEST(TakeCamera, ASingleRacerIsFramedFromTheModesLeastDistanceOutward) {
    const course::Course course = ring();
    TitleClips::Take take;
    const Vec3 racer(20.0f, 0.0f, 0.0f);
    take_camera_step(take, std::span(&racer, 1), course, Mode::Solo, 0.016f);
    ASSERT_TRUE(take.camera_placed);
    // The focus is 0.8 above the racer at once, with no easing, because this is the take's first
    // step.
    EXPECT_EQ(take.focus, Vec3(20.0f, 0.8f, 0.0f));
    const Vec3 away = take.camera_position - take.focus;
    EXPECT_NEAR(std::hypot(away.x, away.z), 10.0f, 1e-4f);
    EXPECT_NEAR(away.y, 3.5f, 1e-5f);
    EXPECT_GT(away.x, 0.0f) << "outward from the axis";
}

TEST(TakeCamera, WeighsTheLeadersAndIgnoresThoseFarBelow) {
    const course::Course course = ring();
    // The first two average x = 21 and y = 8, and 0.8 is added to the height. With any weight the
    // third racer, at x = -40, would pull the focus well away from 21.
    const std::vector<Vec3> pack{{20, 10, 0}, {22, 6, 0}, {-40, 0, 0}};
    TitleClips::Take take;
    take_camera_step(take, pack, course, Mode::Wettkampf, 0.016f);
    // 4 below the leader counts fully, 10 below not at all.
    EXPECT_NEAR(take.focus.x, 21.0f, 1e-4f);
    EXPECT_NEAR(take.focus.y, 8.8f, 1e-4f);
}

TEST(TakeCamera, AFallLowersTheFocusGently) {
    const course::Course course = ring();
    TitleClips::Take take;
    Vec3 racer(20.0f, 50.0f, 0.0f);
    take_camera_step(take, std::span(&racer, 1), course, Mode::Endlos, 0.016f);
    const float before = take.focus.y;
    racer.y = 0.0f;
    take_camera_step(take, std::span(&racer, 1), course, Mode::Endlos, 0.05f);
    // The target may drop 5 (100 per second for 0.05 s); the focus then eases a share of the way there.
    EXPECT_LT(take.focus.y, before);
    // The focus starts at 50.8 and its target may fall to 45.8 in this step. Easing covers only
    // part of that, so the focus stays strictly between the two.
    EXPECT_GT(take.focus.y, before - 5.0f);
}

TEST(TakeCamera, TheRoutesWindingChoosesTheSide) {
    const Vec3 racer(20.0f, 5.0f, 0.0f);
    TitleClips::Take one;
    // The same racer with the route mirrored: the camera stays outward in both cases, and only the
    // sign of its z changes.
    take_camera_step(one, std::span(&racer, 1), ring(1.0f), Mode::Wettkampf, 0.016f);
    TitleClips::Take other;
    take_camera_step(other, std::span(&racer, 1), ring(-1.0f), Mode::Wettkampf, 0.016f);
    EXPECT_GT(one.camera_position.x, 20.0f);
    EXPECT_NEAR(one.camera_position.z, -other.camera_position.z, 1e-3f);
    EXPECT_GT(std::abs(one.camera_position.z), 1.0f);

    TitleClips::Take centred;
    // A racer on the axis has no outward direction, and normalising a zero vector would give NaN.
    // The route is empty too, so neither input offers a side.
    const Vec3 on_axis(0.0f, 5.0f, 0.0f);
    take_camera_step(centred, std::span(&on_axis, 1), course::Course{}, Mode::Wettkampf, 0.016f);
    EXPECT_TRUE(std::isfinite(centred.camera_position.x)) << "a pack on the axis looks along +x";
    EXPECT_GT(centred.camera_position.x, 0.0f);
}

TEST(TakeCamera, NoRacersLeaveItUnplaced) {
    TitleClips::Take take;
    take_camera_step(take, {}, ring(), Mode::Solo, 0.016f);
    // Whoever uses the take has to check camera_placed first, since a step without racers sets no
    // position.
    EXPECT_FALSE(take.camera_placed);
}

TEST(TakeView, AWallPullsTheCameraInFrontOfIt) {
    const Vec3 focus(0.0f);
    const Vec3 eye(0.0f, 0.0f, 10.0f);
    EXPECT_NEAR(take_view(focus, eye, std::nullopt).distance, 10.0f, 1e-5f);
    // The last argument is a share of the way from focus to eye, not a length: 0.5 of 10 is 5, and
    // the camera stops 0.4 short of that. A wall right at the focus still leaves 1.5, while
    // without a wall the least distance is 0.5.
    EXPECT_NEAR(take_view(focus, eye, 0.5f).distance, 4.6f, 1e-5f);
    EXPECT_NEAR(take_view(focus, eye, 0.0f).distance, 1.5f, 1e-5f);
    EXPECT_NEAR(take_view(focus, Vec3(0.0f, 0.0f, 0.1f), std::nullopt).distance, 0.5f, 1e-6f);

    const OrbitView above = take_view(focus, Vec3(3.0f, 4.0f, 0.0f), std::nullopt);
    // Yaw is measured from +z towards +x, so an eye in the x direction gives a quarter turn. The
    // eye is 5 away and 4 up, which makes the pitch asin(4 / 5).
    EXPECT_NEAR(above.yaw, std::atan2(1.0f, 0.0f), 1e-5f);
    EXPECT_NEAR(above.pitch, std::asin(0.8f), 1e-5f);
}

} // namespace
} // namespace halvoria
