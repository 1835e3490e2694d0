#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh folder under the system's temporary folder, open to its owner only,
// removed with all it holds when the object goes. Made without mkdtemp, which
// Windows lacks.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::random_device random;
        for ( int attempt = 0; attempt < 100; ++attempt )
        {
            const std::filesystem::path candidate = base / ("tonvik-" + std::to_string(random()));
            if ( std::filesystem::create_directory(candidate) )
            {
                std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
                m_path = candidate.string();
                return;
            }
        }
        throw std::runtime_error("cannot create a temporary folder");
    }

    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
