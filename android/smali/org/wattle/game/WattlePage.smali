# What the page may ask of the activity (as window.WattleAndroid): open an address in the
# system's browser or store, and leave. As the WebView's client it also keeps the view on the
# package's own page: any other address goes to the system instead.
.class public final Lorg/wattle/game/WattlePage;
.super Landroid/webkit/WebViewClient;

.field private final activity:Lorg/wattle/game/WattleActivity;

.method public constructor <init>(Lorg/wattle/game/WattleActivity;)V
    .registers 2
    invoke-direct {p0}, Landroid/webkit/WebViewClient;-><init>()V
    iput-object p1, p0, Lorg/wattle/game/WattlePage;->activity:Lorg/wattle/game/WattleActivity;
    return-void
.end method

.method public shouldOverrideUrlLoading(Landroid/webkit/WebView;Ljava/lang/String;)Z
    .registers 4
    if-eqz p2, :elsewhere
    const-string v0, "file:///android_asset/"
    invoke-virtual {p2, v0}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v0
    if-eqz v0, :elsewhere
    const/4 v0, 0x0
    return v0
    :elsewhere
    invoke-virtual {p0, p2}, Lorg/wattle/game/WattlePage;->open(Ljava/lang/String;)Z
    const/4 v0, 0x1
    return v0
.end method

# Web and store addresses only; true when the system took the address. Called on the page's
# own thread, not the main one: starting an activity is safe from there.
.method public open(Ljava/lang/String;)Z
    .registers 5
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    if-eqz p1, :refused
    const-string v0, "https://"
    invoke-virtual {p1, v0}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v0
    if-nez v0, :allowed
    const-string v0, "http://"
    invoke-virtual {p1, v0}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v0
    if-nez v0, :allowed
    const-string v0, "market://"
    invoke-virtual {p1, v0}, Ljava/lang/String;->startsWith(Ljava/lang/String;)Z
    move-result v0
    if-nez v0, :allowed
    :refused
    const/4 v0, 0x0
    return v0

    :allowed
    new-instance v0, Landroid/content/Intent;
    const-string v1, "android.intent.action.VIEW"
    invoke-static {p1}, Landroid/net/Uri;->parse(Ljava/lang/String;)Landroid/net/Uri;
    move-result-object v2
    invoke-direct {v0, v1, v2}, Landroid/content/Intent;-><init>(Ljava/lang/String;Landroid/net/Uri;)V
    const/high16 v1, 0x10000000    # FLAG_ACTIVITY_NEW_TASK
    invoke-virtual {v0, v1}, Landroid/content/Intent;->addFlags(I)Landroid/content/Intent;
    iget-object v1, p0, Lorg/wattle/game/WattlePage;->activity:Lorg/wattle/game/WattleActivity;
    :try_start
    invoke-virtual {v1, v0}, Landroid/app/Activity;->startActivity(Landroid/content/Intent;)V
    :try_end
    .catch Landroid/content/ActivityNotFoundException; {:try_start .. :try_end} :no_taker
    const/4 v0, 0x1
    return v0
    :no_taker
    const/4 v0, 0x0
    return v0
.end method

# The game has ended (Quit on the title): the activity finishes on its main thread.
.method public leave()V
    .registers 3
    .annotation runtime Landroid/webkit/JavascriptInterface;
    .end annotation
    iget-object v0, p0, Lorg/wattle/game/WattlePage;->activity:Lorg/wattle/game/WattleActivity;
    invoke-virtual {v0, v0}, Landroid/app/Activity;->runOnUiThread(Ljava/lang/Runnable;)V
    return-void
.end method
