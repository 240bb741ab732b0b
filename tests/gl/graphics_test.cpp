// Graphics layer against a real OpenGL context on the (virtual) display.
#include <GLFW/glfw3.h>
#include <glad/gl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <memory>
#include <vector>

#include "tembrix/core/engine.h"
#include "tembrix/core/log.h"
#include "tembrix/graphics/framebuffer.h"
#include "tembrix/graphics/helpers.h"
#include "tembrix/graphics/mesh.h"
#include "tembrix/graphics/rendercommands.h"
#include "tembrix/graphics/shader.h"
#include "tembrix/graphics/sprite.h"
#include "tembrix/graphics/texture.h"
#include "tembrix/objects/scene.h"
#include "test_support.h"

namespace {

// Asks OpenGL itself for x, y, width and height, so the tests compare the real context state and
// not the engine's own record of it. Needs a current context.
std::array<int, 4> Viewport() {
    std::array<int, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

// Starts at -1 so that a query which writes nothing cannot pass for 0, the window's default
// framebuffer.
GLint BoundFramebuffer() {
    GLint fb = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    return fb;
}

class GraphicsTest : public ::testing::Test {
  protected:
    // Runs once before the first test: all tests share one window, one context and one render
    // manager. A failed ASSERT returns from here at once, so the viewport is not read and the
    // manager is not initialised without a window.
    static void SetUpTestSuite() {
        WindowProperties props;
        props.width = 320;
        props.height = 240;
        props.title = "gl tests";
        ASSERT_TRUE(Engine::Instance().window.Create(props)) << "needs a display";
        // Has to be read here, straight after creation, because the tests themselves change the
        // viewport later.
        viewportAfterCreate = Viewport();
        Engine::Instance().renderManager.Init();
    }
    void SetUp() override {
        // glGetError hands out one recorded error per call, so it is repeated until none is left.
        // An error left by an earlier test would otherwise show up in the tests that check the
        // output of CheckGLError.
        while (glGetError() != GL_NO_ERROR) {
        }
        ClearLogForTesting();
    }
    // Refers to the engine's shared manager, not a fresh one, so a framebuffer left on the stack
    // or a command left in the queue would reach the next test.
    RenderManager& rm = Engine::Instance().renderManager;
    // Static because SetUpTestSuite fills it before a fixture object exists.
    static inline std::array<int, 4> viewportAfterCreate{};
};

TEST_F(GraphicsTest, ViewportCoversTheWholeWindowFromTheStart) {
    // The engine's window object was constructed as 800 x 600; the real window is 320 x 240.
    EXPECT_EQ(viewportAfterCreate, (std::array<int, 4>{0, 0, 320, 240}));
}

TEST_F(GraphicsTest, FramebufferStackRestoresViewportsAndPopOnEmptyDoesNothing) {
    // The size is asked for instead of assumed to be 320 x 240, since the resizing test leaves the
    // window at 300 x 200 and may run earlier when the order is shuffled.
    auto window = Engine::Instance().window.GetSize();
    auto a = std::make_shared<Framebuffer>(64, 32);
    auto b = std::make_shared<Framebuffer>(16, 8);
    EXPECT_NE(a->fbo, 0u);

    rm.PushFramebuffer(a);
    EXPECT_EQ(Viewport(), (std::array<int, 4>{0, 0, 64, 32}));
    rm.PushFramebuffer(b);
    EXPECT_EQ(Viewport(), (std::array<int, 4>{0, 0, 16, 8}));
    EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(b->fbo));
    rm.PopFramebuffer();
    EXPECT_EQ(Viewport(), (std::array<int, 4>{0, 0, 64, 32}));
    EXPECT_EQ(BoundFramebuffer(), static_cast<GLint>(a->fbo));
    rm.PopFramebuffer();
    EXPECT_EQ(BoundFramebuffer(), 0);
    EXPECT_EQ(Viewport(), (std::array<int, 4>{0, 0, window.first, window.second}));

    // No push or pop here would set these odd numbers, so a pop that touched the viewport on an
    // empty stack would be noticed.
    glViewport(1, 2, 3, 4);
    rm.PopFramebuffer(); // empty stack: nothing changes
    EXPECT_EQ(Viewport(), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(rm.framebuffers.empty());
}

TEST_F(GraphicsTest, QueuedFramebufferCommandsRunInOrderAndAGoneFramebufferIsReported) {
    auto fb = std::make_shared<Framebuffer>(40, 20);
    // Submit only queues the command; the framebuffer is bound and the viewport changed when Flush
    // runs it.
    rm.Submit(std::make_unique<PushFramebuffer>(fb));
    rm.Flush();
    EXPECT_EQ(Viewport(), (std::array<int, 4>{0, 0, 40, 20}));
    rm.Submit(std::make_unique<PopFramebuffer>());
    rm.Flush();
    EXPECT_TRUE(rm.framebuffers.empty());

    auto gone = std::make_shared<Framebuffer>(8, 8);
    rm.Submit(std::make_unique<PushFramebuffer>(gone));
    // Drops the last owner between Submit and Flush. The queued command must not keep the
    // framebuffer alive, and has to notice at execution that it is gone, report it and leave the
    // stack as it was.
    gone.reset();
    testing::internal::CaptureStdout();
    rm.Flush();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Tried to push framebuffer with invalid data"), std::string::npos);
    EXPECT_TRUE(rm.framebuffers.empty());
}

// An empty stack as well as an empty queue is needed to pass: had Clear run the push, the
// framebuffer would now be on the stack.
TEST_F(GraphicsTest, ClearDropsQueuedCommandsWithoutRunningThem) {
    auto fb = std::make_shared<Framebuffer>(12, 12);
    rm.Submit(std::make_unique<PushFramebuffer>(fb));
    rm.Clear();
    EXPECT_TRUE(rm.queue.empty());
    EXPECT_TRUE(rm.framebuffers.empty());
}

TEST_F(GraphicsTest, CheckGLErrorReportsOneErrorAndConsumesTwo) {
    // The first call has nothing pending and must print nothing, which shows that the later output
    // comes from the errors raised below.
    testing::internal::CaptureStdout();
    CheckGLError();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    glEnable(0xFFFF);         // INVALID_ENUM
    glBindTexture(0xFFFF, 0); // a second pending error
    testing::internal::CaptureStdout();
    CheckGLError();
    const std::string out = testing::internal::GetCapturedStdout();
    // The output is compared whole, including the line number, the file name and the colour
    // escapes, so a change to any of these in the report must be repeated here.
    EXPECT_EQ(out, "Error at line 18 in file graphics/helpers> \n"
                   "\033[1;31mOpenGL error: \033[0m\n\n"
                   "\033[1;31mINVALID_ENUM\033[0m\n\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GraphicsTest, CheckGLErrorWritesAnUnnamedCodeInDecimal) {
    // Popping an empty debug group raises STACK_UNDERFLOW (0x504), not in the name table.
    using PopGroup = void (*)();
    // The function belongs to OpenGL 4.3 or the KHR_debug extension, so it is looked up at run
    // time and the test is skipped where the context does not offer it.
    auto pop = reinterpret_cast<PopGroup>(glfwGetProcAddress("glPopDebugGroup"));
    if (!pop) GTEST_SKIP() << "no debug groups in this context";
    pop();
    testing::internal::CaptureStdout();
    CheckGLError();
    const std::string out = testing::internal::GetCapturedStdout();
    // 0x504 is 5 * 256 + 4 = 1284, the decimal text expected between the colour escapes.
    EXPECT_NE(out.find("\033[1;31m1284\033[0m"), std::string::npos) << out;
}

TEST_F(GraphicsTest, TextureLoadsRgbaAndFallsBackToCheckerboard) {
    TempDir dir;
    const std::string rgba = dir.path + "/ok.png";
    const std::string grey = dir.path + "/two_channels.png";
    const std::string junk = dir.path + "/junk.png";
    const unsigned char pixels4[4 * 4] = {255, 0, 0,   255, 0, 255, 0, 255,
                                          0,   0, 255, 255, 9, 9,   9, 9};
    const unsigned char pixels2[2 * 4] = {10, 255, 20, 255, 30, 255, 40, 255};
    // The last argument is the length of a row in bytes: 2 pixels of 4 channels make 8 here, 2
    // pixels of 2 channels make 4 in the next call.
    ASSERT_TRUE(stbi_write_png(rgba.c_str(), 2, 2, 4, pixels4, 8));
    ASSERT_TRUE(stbi_write_png(grey.c_str(), 2, 2, 2, pixels2, 4));
    WriteTextFile(junk, "this is not an image");

    Texture ok(rgba);
    EXPECT_FALSE(ok.isCheckerboard);
    EXPECT_EQ(ok.channels, 4);
    EXPECT_TRUE(LogHasLineEndingWith("] Loaded texture from " + rgba + "."));

    // `invalidFormat` marks a file that decodes but has an unsupported number of channels; it logs
    // its reason in an extra line ahead of the general one.
    struct Case {
        std::string path;
        bool invalidFormat;
    };
    for (const Case& c :
         {Case{dir.path + "/missing.png", false}, Case{junk, false}, Case{grey, true}}) {
        // Cleared for each case, so that the line count below covers the construction of this one
        // texture.
        ClearLogForTesting();
        Texture t(c.path);
        EXPECT_TRUE(t.isCheckerboard) << c.path;
        EXPECT_EQ(t.width, 2);
        EXPECT_EQ(t.height, 2);
        // Describes the substitute, not the file: the two-channel image also ends up with 3.
        EXPECT_EQ(t.channels, 3);
        const auto lines = LogSnapshot();
        // An ASSERT because the lines are indexed next; with an empty log, lines[0] and
        // lines.back() would be undefined behaviour.
        ASSERT_EQ(lines.size(), c.invalidFormat ? 2u : 1u) << c.path;
        if (c.invalidFormat) {
            EXPECT_TRUE(EndsWith(lines[0],
                                 "] Texture was loaded but used an invalid texture format "
                                 "(wrong number of channels)."));
        }
        EXPECT_TRUE(EndsWith(lines.back(), "] Unable to load " + c.path +
                                               ". Loading default checkerboard texture. "));
    }
}

TEST_F(GraphicsTest, SpriteWithMissingImageDrawsTheMagentaCheckerboard) {
    auto fb = std::make_shared<Framebuffer>(64, 64);
    // Blue counts as neither magenta nor black below, so pixels the quad fails to cover cannot
    // help the test pass.
    fb->clearColour = {0, 0, 1, 1};
    Sprite sprite({-0.5f, -0.5f}, {1.0f, 1.0f}, "no/such/image.png");
    ASSERT_TRUE(sprite.texture->isCheckerboard);
    rm.PushFramebuffer(fb);
    // Clip space runs from -1 to 1 on both axes, so a corner at (-1, -1) with size 2 x 2 fills the
    // target.
    sprite.Update({-1.0f, -1.0f}, {2.0f, 2.0f}); // the quad covers the whole target
    sprite.Render();
    std::vector<unsigned char> px(64 * 64 * 4);
    // Reads from the framebuffer bound at the moment, so it must come before the pop.
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    rm.PopFramebuffer();
    // Of the 64 * 64 = 4096 pixels each colour should take 2048; the checks allow 64 fewer, one
    // row's worth, and so ask for at least 1984.
    int magenta = 0, black = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255) ++magenta;
        if (px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0) ++black;
    }
    // A 2 x 2 checkerboard stretched over the target: half magenta, half black.
    EXPECT_GE(magenta, 64 * 64 / 2 - 64);
    EXPECT_GE(black, 64 * 64 / 2 - 64);
}

TEST_F(GraphicsTest, AHiddenSceneObjectIsNotDrawn) {
    auto fb = std::make_shared<Framebuffer>(16, 16);
    fb->clearColour = {0, 0, 1, 1};
    Scene scene("HIDE");
    scene.CreateObject("Box", {-1.0f, -1.0f}, {2.0f, 2.0f}, "missing.png");
    auto box = scene.GetObject("Box");
    // Draws the scene into the same small target and counts the magenta pixels of the checkerboard
    // that stands in for the missing image.
    const auto magentaPixels = [&] {
        rm.PushFramebuffer(fb);
        scene.Update();
        scene.Render();
        std::vector<unsigned char> px(16 * 16 * 4);
        glReadPixels(0, 0, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        rm.PopFramebuffer();
        int count = 0;
        // Full red and full blue together are enough to tell magenta: the blue background has no
        // red, and the black squares have neither. Each match adds 1.
        for (size_t i = 0; i < px.size(); i += 4) count += px[i] == 255 && px[i + 2] == 255;
        return count;
    };
    // Hidden comes first, while the target has not yet held any magenta; the visible pass then
    // proves that the zero was not due to a scene that never draws.
    box->visible = false;
    EXPECT_EQ(magentaPixels(), 0);
    box->visible = true;
    EXPECT_GT(magentaPixels(), 0);
}

TEST_F(GraphicsTest, RenderCommandWhoseTextureWasDestroyedReportsAndDrawsNothing) {
    Sprite sprite({0, 0}, {1, 1}, "missing.png");
    rm.Submit(std::make_unique<RenderMeshTextured>(sprite.mesh, sprite.texture, sprite.shader));
    // Only the texture goes away; the sprite still holds the mesh and the shader, so the report
    // must come from the missing texture alone.
    sprite.texture.reset();
    testing::internal::CaptureStdout();
    rm.Flush();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error at line 78 in file graphics/rendercommands> \n"
                   "\033[1;31mExecuting RenderMesh with invalid data\033[0m\n\n");
}

TEST_F(GraphicsTest, ShaderCompileFailureIsReportedWithTheDriverLog) {
    testing::internal::CaptureStdout();
    Shader bad("#version 410 core\nvoid main() { this is not glsl }", kSpriteFragmentShader);
    const std::string out = testing::internal::GetCapturedStdout();
    // Only the fixed parts of the message are searched for, because the compile log in between is
    // worded differently by each driver.
    EXPECT_NE(out.find("Error at line 25 in file graphics/shader> "), std::string::npos);
    EXPECT_NE(out.find("Error compiling vertex shader. OpenGL details below:"), std::string::npos);
    EXPECT_EQ(out.find("fragment"), std::string::npos); // fragment stage is skipped

    Shader good(kSpriteVertexShader, kSpriteFragmentShader);
    EXPECT_NE(good.program, 0u);
    EXPECT_NE(good.program, ~0u);
    // Location 0 is valid, hence the comparison with >= 0; OpenGL answers -1 for a name the
    // program does not have.
    EXPECT_GE(good.GetUniformLocation("model"), 0);
    EXPECT_EQ(good.GetUniformLocation("nope"), -1);
    // One entry for "model" and one for "nope".
    EXPECT_EQ(good.locations.size(), 2u); // misses are cached too
}

TEST_F(GraphicsTest, SceneKeepsTheFirstObjectOfANameAndLogsBoth) {
    Scene scene("TEST");
    scene.CreateObject("Box", {0, 0}, {1, 1}, "missing.png");
    // Kept to compare identity: after the second CreateObject the name must still lead to this
    // very object, not to an equal or newer one.
    auto first = scene.GetObject("Box");
    scene.CreateObject("Box", {1, 1}, {2, 2}, "missing.png");
    EXPECT_EQ(scene.GetObject("Box"), first);
    EXPECT_EQ(scene.GetObject("Nothing"), nullptr);
    EXPECT_EQ(scene.objects.size(), 1u);
    // Two log lines against one stored object: the message is written even when the name is taken.
    // The searched text must match the logged spelling letter for letter.
    int created = 0;
    for (const auto& line : LogSnapshot())
        created += EndsWith(line, "] Succesfully created object Box");
    EXPECT_EQ(created, 2);
    // Passes simply by not crashing: a scene without objects must accept both calls.
    Scene empty("EMPTY");
    empty.Update();
    empty.Render();
}

TEST_F(GraphicsTest, ResizingTheWindowMovesTheViewportButNotTheFramebuffer) {
    Window& window = Engine::Instance().window;
    const int fbWidth = window.framebuffer->width;
    // This is only a request; the window system may apply it later, so the new size cannot be
    // checked right away.
    glfwSetWindowSize(window.handle, 300, 200);
    // The viewport follows once the resize event has been delivered.
    for (int i = 0; i < 40 && Viewport() != std::array<int, 4>{0, 0, 300, 200}; ++i) {
        // Handles the waiting events, among them the resize, and returns after 0.05 s at the
        // latest. With 40 rounds the test waits about 2 s at most before the checks fail.
        glfwWaitEventsTimeout(0.05);
    }
    ASSERT_EQ(window.GetSize(), (std::pair<int, int>{300, 200}));
    EXPECT_EQ(Viewport(), (std::array<int, 4>{0, 0, 300, 200}));
    // The engine's own framebuffer keeps the width it had before the resize; only the viewport
    // follows the window.
    EXPECT_EQ(window.framebuffer->width, fbWidth);
}

} // namespace
