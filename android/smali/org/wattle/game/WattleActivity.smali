# The game's one activity: a full-screen WebView showing the browser build from the package's
# assets. Written in smali (there is no Java compiler for Android here) against the platform's
# public API, nothing newer than the package's minimum SDK (see android/allowed-calls.txt).
# Runnable: run() leaves the activity, posted to the main thread when the page asks to leave.
.class public final Lorg/wattle/game/WattleActivity;
.super Landroid/app/Activity;
.implements Ljava/lang/Runnable;

.field private view:Landroid/webkit/WebView;

.method public constructor <init>()V
    .registers 1
    invoke-direct {p0}, Landroid/app/Activity;-><init>()V
    return-void
.end method

.method protected onCreate(Landroid/os/Bundle;)V
    .registers 6
    invoke-super {p0, p1}, Landroid/app/Activity;->onCreate(Landroid/os/Bundle;)V

    # The screen stays on while the game is shown, without a status bar.
    invoke-virtual {p0}, Landroid/app/Activity;->getWindow()Landroid/view/Window;
    move-result-object v0
    const/16 v1, 0x480    # FLAG_KEEP_SCREEN_ON | FLAG_FULLSCREEN
    invoke-virtual {v0, v1}, Landroid/view/Window;->addFlags(I)V

    new-instance v0, Landroid/webkit/WebView;
    invoke-direct {v0, p0}, Landroid/webkit/WebView;-><init>(Landroid/content/Context;)V
    iput-object v0, p0, Lorg/wattle/game/WattleActivity;->view:Landroid/webkit/WebView;
    const/high16 v1, -0x1000000    # opaque black, as the page's own background
    invoke-virtual {v0, v1}, Landroid/view/View;->setBackgroundColor(I)V

    # Scripts, the saved settings (IndexedDB) and sound without waiting for a tap; the page reads
    # nothing but the package's own assets.
    invoke-virtual {v0}, Landroid/webkit/WebView;->getSettings()Landroid/webkit/WebSettings;
    move-result-object v1
    const/4 v2, 0x1
    const/4 v3, 0x0
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setJavaScriptEnabled(Z)V
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setDomStorageEnabled(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setMediaPlaybackRequiresUserGesture(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setAllowFileAccess(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setAllowContentAccess(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setAllowFileAccessFromFileURLs(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setAllowUniversalAccessFromFileURLs(Z)V

    # Links leave for the system's browser or store; the page reaches the activity as
    # window.WattleAndroid.
    new-instance v1, Lorg/wattle/game/WattlePage;
    invoke-direct {v1, p0}, Lorg/wattle/game/WattlePage;-><init>(Lorg/wattle/game/WattleActivity;)V
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->setWebViewClient(Landroid/webkit/WebViewClient;)V
    const-string v2, "WattleAndroid"
    invoke-virtual {v0, v1, v2}, Landroid/webkit/WebView;->addJavascriptInterface(Ljava/lang/Object;Ljava/lang/String;)V

    invoke-virtual {p0, v0}, Landroid/app/Activity;->setContentView(Landroid/view/View;)V
    const-string v1, "file:///android_asset/index.html"
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->loadUrl(Ljava/lang/String;)V
    return-void
.end method

# Immersive: the system bars stay hidden and come back only for a swipe from the edge.
.method public onWindowFocusChanged(Z)V
    .registers 4
    invoke-super {p0, p1}, Landroid/app/Activity;->onWindowFocusChanged(Z)V
    if-eqz p1, :unfocused
    invoke-virtual {p0}, Landroid/app/Activity;->getWindow()Landroid/view/Window;
    move-result-object v0
    invoke-virtual {v0}, Landroid/view/Window;->getDecorView()Landroid/view/View;
    move-result-object v0
    # IMMERSIVE_STICKY | LAYOUT_FULLSCREEN | LAYOUT_HIDE_NAVIGATION | LAYOUT_STABLE
    # | FULLSCREEN | HIDE_NAVIGATION
    const/16 v1, 0x1706
    invoke-virtual {v0, v1}, Landroid/view/View;->setSystemUiVisibility(I)V
    :unfocused
    return-void
.end method

# The game stops with the activity (its frames, timers and sound) and goes on where it was.
.method protected onPause()V
    .registers 2
    iget-object v0, p0, Lorg/wattle/game/WattleActivity;->view:Landroid/webkit/WebView;
    invoke-virtual {v0}, Landroid/webkit/WebView;->onPause()V
    invoke-virtual {v0}, Landroid/webkit/WebView;->pauseTimers()V
    invoke-super {p0}, Landroid/app/Activity;->onPause()V
    return-void
.end method

.method protected onResume()V
    .registers 2
    invoke-super {p0}, Landroid/app/Activity;->onResume()V
    iget-object v0, p0, Lorg/wattle/game/WattleActivity;->view:Landroid/webkit/WebView;
    invoke-virtual {v0}, Landroid/webkit/WebView;->resumeTimers()V
    invoke-virtual {v0}, Landroid/webkit/WebView;->onResume()V
    return-void
.end method

.method protected onDestroy()V
    .registers 2
    iget-object v0, p0, Lorg/wattle/game/WattleActivity;->view:Landroid/webkit/WebView;
    invoke-virtual {v0}, Landroid/webkit/WebView;->destroy()V
    invoke-super {p0}, Landroid/app/Activity;->onDestroy()V
    return-void
.end method

# Back is the page's, as Escape in a browser: the pause panel in a level, the quit question on
# the title. The page asks to leave through WattleAndroid.leave() when the game ends.
.method public onBackPressed()V
    .registers 4
    iget-object v0, p0, Lorg/wattle/game/WattleActivity;->view:Landroid/webkit/WebView;
    const-string v1, "typeof Module !== 'undefined' && Module.wattleBack && Module.wattleBack()"
    const/4 v2, 0x0
    invoke-virtual {v0, v1, v2}, Landroid/webkit/WebView;->evaluateJavascript(Ljava/lang/String;Landroid/webkit/ValueCallback;)V
    return-void
.end method

.method public run()V
    .registers 1
    invoke-virtual {p0}, Landroid/app/Activity;->finish()V
    return-void
.end method
