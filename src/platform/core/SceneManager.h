#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The build list and scene loading. A load takes effect at the end of the frame:
// every object of the old scene is destroyed (objects marked to survive stay),
// then the new scene's builder creates its objects.
class SceneManager {
  public:
    struct Entry {
        int buildIndex;
        std::string name;
        std::function<void()> build;
    };
    struct Scene {
        int buildIndex = -1;
        std::string name;
    };

    static void SetBuildList(std::vector<Entry> entries);
    static const std::vector<Entry>& BuildList();

    // An unknown name or index is reported on stderr and ignored.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
};
