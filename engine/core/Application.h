/// The application as the game sees it: its delegate's life-cycle hooks and the device facts the host supplies.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// What the game implements: told when the GL context is ready, and on going to the background and back.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

class Application {
public:
    static Application& instance();

    void setDelegate(ApplicationDelegate* delegate) { _delegate = delegate; }
    ApplicationDelegate* getDelegate() const { return _delegate; }

    /// Two letters, lower case; Indonesian is "in".
    std::string getCurrentLanguageCode() const;
    void setLanguageCode(const std::string& code) { _language = code; }
    std::string getCountryCode() const { return _country; }
    void setCountryCode(const std::string& code) { _country = code; }
    const std::string& getPackageName() const { return _packageName; }
    void setPackageName(const std::string& name) { _packageName = name; }
    const std::string& getVersion() const { return _version; }
    void setVersion(const std::string& version) { _version = version; }

    /// Opens an address through the host; false when the host cannot.
    bool openURL(const std::string& url);
    void setOpenURLHandler(std::function<bool(const std::string&)> handler) { _openURL = std::move(handler); }

private:
    ApplicationDelegate* _delegate = nullptr;
    std::string _language = "en";
    std::string _country = "US";
    std::string _packageName = "com.tembril.lines";
    std::string _version = "1.0.8";
    std::function<bool(const std::string&)> _openURL;
};

}  // namespace engine
